#pragma once

#include <QPointer>

#include "core/DataIntf.h"
#include "core/Listener.h"

// The base of the listeners that act on one window of class Form. SetForm with a window of another
// class raises EInvalidCast.
template <class Form>
class TGUIListener : public Broker::TCustomListener, public IGUIListener {
public:
    void SetForm(QWidget* form) override {
        if (!form) {
            form_ = nullptr;
            return;
        }
        auto* own = qobject_cast<Form*>(form);
        if (!own) throw EInvalidCast(QStringLiteral("Недопустимое приведение типа"));
        form_ = own;
    }
    Form* GetForm() const { return form_.data(); }

private:
    QPointer<Form> form_;
};
