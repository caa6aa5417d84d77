/*
 * Runs integrityFindings for a database file on a low-priority QThread and reports the result back
 * on the object's own thread through the finished signal. Each start creates a Run, which all_
 * keeps until it has been delivered and its thread has finished. current_ marks the latest run,
 * and only its findings reach onDamaged_. finish waits and delivers at once, and the destructor
 * waits on every thread still kept.
 */
#include "db/BackgroundCheck.h"

#include <QThread>

#include "db/FileChecks.h"
#include "platform/sql/WriteRefusal.h"
#include "platform/ui/Dialogs.h"

namespace db {

struct TBackgroundCheck::Run {
    QString path;
    QStringList findings;
    std::unique_ptr<QThread> thread;
    // Set once by deliver, so a run is reported at most once, whichever of the finished signal and
    // finish comes first.
    bool delivered = false;
};

TBackgroundCheck::TBackgroundCheck(OnDamaged onDamaged, QObject* parent)
    : QObject(parent), onDamaged_(std::move(onDamaged)) {}

TBackgroundCheck::~TBackgroundCheck() {
    for (const auto& run : all_)
        if (run->thread) run->thread->wait();
}

TBackgroundCheck& TBackgroundCheck::program() {
    static TBackgroundCheck check([](const QString& path, const QStringList& findings) {
        const QString message = damagedWhileOpenMessage(path, findings);
        sql::refuseWrites(path, message);
        ui::showError(message);
    });
    return check;
}

void TBackgroundCheck::start(const QString& path) {
    auto run = std::make_shared<Run>();
    run->path = path;
    Run* r = run.get();
    // The thread writes through a raw pointer; the Run stays alive because all_ holds it until the
    // thread has finished.
    run->thread.reset(QThread::create([r] { r->findings = integrityFindings(r->path); }));
    run->thread->setObjectName(QStringLiteral("IntegrityCheck"));
    const std::weak_ptr<Run> weak = run;
    // The weak pointer lets the slot skip a run that no one holds any longer.
    connect(run->thread.get(), &QThread::finished, this, [this, weak] {
        if (const std::shared_ptr<Run> r = weak.lock()) deliver(r);
    });
    current_ = run;
    all_.push_back(run);
    run->thread->start(QThread::LowPriority);
}

bool TBackgroundCheck::running() const {
    return current_ && !current_->delivered;
}

void TBackgroundCheck::finish() {
    if (!current_) return;
    current_->thread->wait();
    deliver(current_);
}

void TBackgroundCheck::deliver(const std::shared_ptr<Run>& run) {
    if (run->delivered) return;
    run->delivered = true;
    // Only the check of the file open now is heard.
    if (run == current_ && !run->findings.isEmpty() && onDamaged_) onDamaged_(run->path, run->findings);
    std::erase_if(all_,
                  [](const std::shared_ptr<Run>& r) { return r->delivered && r->thread->isFinished(); });
}

}  // namespace db
