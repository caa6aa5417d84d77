#pragma once

#include <QList>
#include <QString>
#include <cstdint>

#include "platform/Exception.h"

// Commands of the command mediator: each command is a class of its own, and a listener recognises a
// command by its class. The sender creates the command, sends it, reads its state and result, and
// frees it.
namespace Mediator {

class TCustomCommand {
public:
    static constexpr uint8_t csNew = 0;
    static constexpr uint8_t csDone = 1;
    static constexpr uint8_t csFailed = 3;

    virtual ~TCustomCommand() = default;

    uint8_t State() const { return state_; }
    // Stores the state; the failed state shows the error text in a message box ("Ошибка").
    void SetState(uint8_t state);
    // Takes the message and class name of the exception and fails the command (message box).
    void Fail(const std::exception& e);
    // Fails the command without a message box: a silent abort (EAbort) was already explained to
    // the user by whoever raised it.
    void FailSilently(const std::exception& e);

    const QString& ErrorText() const { return errorText_; }
    const QString& ExceptionClass() const { return exceptionClass_; }

private:
    uint8_t state_ = csNew;
    QString errorText_;
    QString exceptionClass_;
};

// Asks the goods catalogue for the selected articles.
class TGetSelectedIdgoodsCommand : public TCustomCommand {
public:
    // The article numbers of the selected goods, each followed by ",".
    QString Result;
};

// Asks the goods catalogue for the sections selected in its tree, in the order they were selected;
// -1 stands for the node of all goods.
class TGetSelectedSectionsCommand : public TCustomCommand {
public:
    QList<int> Result;
};

// Asks the goods catalogue to add the goods-movement panel (once).
class TCreateGoodsMovemntFrameCommand : public TCustomCommand {};

// Asks the waybill window to locate a waybill by its number.
class TFindNakladFormCommand : public TCustomCommand {
public:
    explicit TFindNakladFormCommand(int idnakl = 0) : Idnakl(idnakl) {}
    int Idnakl;
};

// Asks the waybill window to locate a line by its number.
class TSelectIdoperCmd : public TCustomCommand {
public:
    explicit TSelectIdoperCmd(int idoper = 0) : Idoper(idoper) {}
    int Idoper;
};

// Asks the main window to open the waybill window on the current waybill.
class TCreateNakladFormCommand : public TCustomCommand {};

// Asks the waybill window to reopen its article lookup after the goods table changed.
class TRefreshLookupsByGoodsTableCommand : public TCustomCommand {};

// Asks the expenses window to show the date of a new expense in its date tree.
class TAddChargDateCommand : public TCustomCommand {
public:
    explicit TAddChargDateCommand(double date = 0) : Date(date) {}
    double Date;  // day number with the time as a fraction
};

// Asks the goods catalogue to print the list of goods it shows.
class TOpenGoodsRep : public TCustomCommand {};

}  // namespace Mediator
