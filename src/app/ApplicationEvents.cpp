#include "app/ApplicationEvents.h"

#include <QCoreApplication>
#include <QStatusTipEvent>

namespace app {

TApplicationEvents::TApplicationEvents(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MainAppEvents"));
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

TApplicationEvents::~TApplicationEvents() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool TApplicationEvents::eventFilter(QObject* watched, QEvent* event) {
    // A status tip travels up the parents of the widget under the mouse; report each change once.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (tip != hint_) {
            hint_ = tip;
            emit hintChanged(tip);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace app
