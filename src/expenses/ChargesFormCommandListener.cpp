/*
 * Serves one command only, TAddChargDateCommand. It turns the command's day number into a date and
 * hands it to the expenses window's AddDate. Commands of any other type are left to Serve and are
 * not handled here.
 */
#include "expenses/ChargesFormCommandListener.h"

#include "expenses/FCharges.h"
#include "platform/sql/JetDate.h"

namespace expenses {

TChargesFormCommandListener::TChargesFormCommandListener(TFCharges* form) : TCommandListener(form) {}

void TChargesFormCommandListener::Execute(Mediator::TCustomCommand& command) {
    auto* form = WindowAs<TFCharges>();
    // When the listener's window is not an expenses window, every command is ignored.
    if (!form) return;
    Serve<Mediator::TAddChargDateCommand>(command, [form](Mediator::TAddChargDateCommand& c) {
        const QDate day = sql::jetToDate(c.Date);
        // A day number that gives no valid date raises, so no node is added to the tree.
        if (!day.isValid()) throw Exception(QStringLiteral("Неверная дата"));
        form->AddDate(day);
    });
}

}  // namespace expenses
