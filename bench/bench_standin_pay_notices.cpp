// How long the stand-in keeps another client waiting while it sends the payment notices it owes
// at start: a state file with 1,500 Alipay payments whose notices are owed to the business's own
// callback (as after a restart with the merchant's server down), velmora-standin started on it
// in its own process, and meanwhile one more client asks memberInfo over and over, each
// question sent once the last was answered. It prints how long the questions took (median and
// longest) and how long until every notice was acknowledged. Run with --tiny for the run that
// only shows it still works.

#include "bench/StandinQuestions.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/PayableOrders.h"
#include "standin/payservice/PayServices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

namespace {

const QString alipayPath = QStringLiteral("/Tarvoni/rs/mallAlipayService/mallAlipayCallback");

void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
}

// Alipay's key pair (PEM), made for this run: its private key signs, its public key checks.
std::pair<QByteArray, QByteArray> alipayKeys()
{
    EVP_PKEY *key = EVP_RSA_gen(2048);
    const auto pem = [key](bool isPrivate) {
        BIO *bio = BIO_new(BIO_s_mem());
        if (isPrivate)
            PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
        else
            PEM_write_bio_PUBKEY(bio, key);
        char *data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        QByteArray text(data, qsizetype(size));
        BIO_free(bio);
        return text;
    };
    std::pair<QByteArray, QByteArray> keys{pem(true), pem(false)};
    EVP_PKEY_free(key);
    return keys;
}

// The settings naming the keys, written into `folder`.
QString writeSettings(const QString &folder, const std::pair<QByteArray, QByteArray> &keys)
{
    const QDir dir(folder);
    writeFile(dir.filePath(QStringLiteral("alipay-private.pem")), keys.first);
    writeFile(dir.filePath(QStringLiteral("alipay-public.pem")), keys.second);
    writeFile(dir.filePath(QStringLiteral("wechat-api-key")), QByteArrayLiteral("0123456789abcdef0123456789abcdef"));
    const QString path = dir.filePath(QStringLiteral("services.ini"));
    writeFile(path,
              "[alipay]\nalipayPrivateKeyFile=alipay-private.pem\nalipayPublicKeyFile=alipay-public.pem\n"
              "[wechat]\napiKeyFile=wechat-api-key\n");
    return path;
}

// `count` orders of the demo member, each paid through Alipay and its notice owed, in `stateFile`.
bool owe(const QString &stateFile, int count)
{
    StandinServer server(QStringLiteral(VELMORA_STANDIN_DATA), stateFile);
    if (!server.isStateOpen())
        return false;
    DemoState &state = server.state();
    return server.keepChange([&] {
        for (int i = 0; i < count; ++i) {
            const QString orderNo = QStringLiteral("BN%1").arg(i, 8, 10, QLatin1Char('0'));
            state.payableOrders().add({orderNo, QStringLiteral("13800138000"), 0, 2500, 0, 0});
            state.payServices().registerMerchantOrder(orderNo, 2500, QStringLiteral("洗车"));
            state.payServices().carryOver({QStringLiteral("alipay"),
                                           QStringLiteral("2026%1").arg(i, 20, 10, QLatin1Char('0')), orderNo,
                                           QString(), 2500, QString(), 0},
                                          alipayPath, true);
        }
    });
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool tiny = app.arguments().contains(QStringLiteral("--tiny"));
    const int notices = tiny ? 20 : 1500;
    QTextStream out(stdout);

    QTemporaryDir folder;
    const QString stateFile = folder.filePath(QStringLiteral("standin.db"));
    if (!folder.isValid() || !owe(stateFile, notices)) {
        out << "the state file could not be made" << Qt::endl;
        return 1;
    }
    const QString settings = writeSettings(folder.path(), alipayKeys());

    QProcess standin;
    QElapsedTimer all;
    all.start();
    const QString address = StandinQuestions::startStandin(
        standin, {QStringLiteral("--state"), stateFile, QStringLiteral("--settings"), settings});
    if (address.isEmpty()) {
        out << "velmora-standin did not start" << Qt::endl;
        return 1;
    }
    StandinQuestions::Meanwhile questions(address);
    // Its console says each notice acknowledged.
    int acknowledged = 0;
    qint64 allMs = 0;
    QString line;
    QEventLoop sending;
    QObject::connect(&standin, &QProcess::readyReadStandardOutput, &sending, [&] {
        line += QString::fromUtf8(standin.readAllStandardOutput());
        const qsizetype end = line.lastIndexOf(QLatin1Char('\n'));
        acknowledged += int(line.first(end + 1).count(QStringLiteral(") was acknowledged")));
        line.remove(0, end + 1);
        if (acknowledged >= notices) {
            allMs = all.elapsed();
            sending.quit();
        }
    });
    QTimer::singleShot(std::chrono::minutes(5), &sending, &QEventLoop::quit);
    sending.exec();
    const std::vector<qint64> &waits = questions.stop();
    standin.kill();
    standin.waitForFinished();
    if (acknowledged < notices || questions.failed() > 0 || waits.empty()) {
        out << acknowledged << " of " << notices << " notices acknowledged, " << questions.failed()
            << " questions failed" << Qt::endl;
        return 1;
    }
    out << notices << " Alipay notices owed at start: all acknowledged " << allMs << " ms after the start" << Qt::endl
        << "memberInfo meanwhile: " << questions.summary() << Qt::endl;
    return 0;
}
