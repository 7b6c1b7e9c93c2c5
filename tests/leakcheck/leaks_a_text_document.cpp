// Leaks one document cloned by Qt Gui, as a forgotten delete of ours would. The leak check
// must report it under every suppression file the tests and fuzz replays use, however much of
// Qt's own memory those files let live until exit.
#include <QGuiApplication>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

[[gnu::noinline]] void cloneAndForget(const QTextDocument &document)
{
    QTextDocument *copy = document.clone();
    static_cast<void>(copy);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QTextDocument document(u"一辆车"_s);
    cloneAndForget(document);
    return 0;
}
