#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class QProcess;
class QThread;

// What the stand-in benchmarks share: velmora-standin started in its own process, and another
// client's questions to it while it is busy with something else.
namespace StandinQuestions {

// velmora-standin from beside this program, on a free port, with `arguments` beside; its address
// (http://127.0.0.1:<port>), empty when it did not start.
QString startStandin(QProcess &process, const QStringList &arguments = {});

bool succeeded(const QByteArray &body);

// memberInfo asked over and over from a thread of its own, each question sent once the last was
// answered, on a plain socket kept open: a network access manager would add a thread of its
// own, which the busy machine may keep waiting too. The waits are in microseconds.
class Meanwhile
{
public:
    // Starts asking the stand-in at `address`.
    explicit Meanwhile(const QString &address);
    ~Meanwhile();
    // Stops asking and waits for the last answer; the waits sorted.
    const std::vector<qint64> &stop();
    int failed() const { return m_failed; }
    // "median 1.23 ms, longest 4.56 ms", once stopped.
    QString summary() const;

private:
    std::atomic<bool> m_done = false;
    std::atomic<int> m_failed = 0;
    std::vector<qint64> m_waits;
    std::unique_ptr<QThread> m_asker;
};

} // namespace StandinQuestions
