#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QThread;

namespace db {

// The full integrity check of the open database, run in a thread of its own once the program has
// connected, so that opening stays quick while a damaged index is still found. The result comes
// back in the thread that started the check: onDamaged gets the findings of a damaged file.
class TBackgroundCheck : public QObject {
    Q_OBJECT
public:
    using OnDamaged = std::function<void(const QString& path, const QStringList& findings)>;

    explicit TBackgroundCheck(OnDamaged onDamaged, QObject* parent = nullptr);
    // The check of the program's open database, started by the connection holder at every connect:
    // a damaged file is said in a message naming the check command, and every connection to it
    // refuses writes from then on.
    static TBackgroundCheck& program();
    // Waits for a check still running; its result is dropped.
    ~TBackgroundCheck() override;

    // Starts the check of the file; a check still running for another file is left to finish
    // unheard.
    void start(const QString& path);
    bool running() const;
    // Waits until the running check has finished and hands its result over now (tests, and the
    // end of the program).
    void finish();

private:
    struct Run;
    void deliver(const std::shared_ptr<Run>& run);

    OnDamaged onDamaged_;
    std::shared_ptr<Run> current_;
    std::vector<std::shared_ptr<Run>> all_;
};

}  // namespace db
