#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <memory>

#include "platform/Exception.h"

// Commands of the broker: reference-counted objects with a one-byte command number and an optional
// payload. A listener recognises a command by its number and reads the payload through the payload
// interface (dynamic_cast<ICommandIntArr*>).
namespace Broker {

class ICommand {
public:
    static constexpr uint8_t csNew = 0;
    static constexpr uint8_t csDone = 1;
    static constexpr uint8_t csFailed = 2;

    virtual ~ICommand() = default;
    virtual uint8_t GetCommandId() const = 0;
    virtual uint8_t GetState() const = 0;
    virtual void SetCommandId(uint8_t id) = 0;
    // Stores the state; the failed state shows the error text in a message box ("Ошибка").
    virtual void SetState(uint8_t state) = 0;
    // Takes the exception's message as the error text and marks the command failed, without a message.
    virtual void SetError(const std::exception& e) = 0;
    virtual QString GetErrorText() const = 0;
};
using ICommandPtr = std::shared_ptr<ICommand>;

class ICommandIntArr : public virtual ICommand {
public:
    virtual void GetData(QList<int>& data) const = 0;
    virtual void SetData(const QList<int>& data) = 0;
};

class ICommandVarArr : public virtual ICommand {
public:
    virtual void GetData(QVariantList& data) const = 0;
    virtual void SetData(const QVariantList& data) = 0;
};

class ICommandSQL : public virtual ICommand {
public:
    virtual void GetData(QString& data) const = 0;
    virtual void SetData(const QString& data) = 0;
};

class ICommandBool : public virtual ICommand {
public:
    virtual void GetData(bool& data) const = 0;
    virtual void SetData(bool data) = 0;
};

// A command without payload. Its error text starts as "Ошибка выполнения команды: " and the class name.
class TCustomCommand : public virtual ICommand {
public:
    TCustomCommand() : TCustomCommand(QStringLiteral("TCustomCommand")) {}

    uint8_t GetCommandId() const override { return id_; }
    uint8_t GetState() const override { return state_; }
    void SetCommandId(uint8_t id) override { id_ = id; }
    void SetState(uint8_t state) override;
    void SetError(const std::exception& e) override;
    QString GetErrorText() const override { return errorText_; }

protected:
    explicit TCustomCommand(const QString& className);

private:
    uint8_t id_ = 0;
    uint8_t state_ = csNew;
    QString errorText_;
};

// Payload lists are implicitly shared: assignment copies by reference count.
class TCommandIntArr : public TCustomCommand, public ICommandIntArr {
public:
    TCommandIntArr() : TCustomCommand(QStringLiteral("TCommandIntArr")) {}
    void GetData(QList<int>& data) const override { data = data_; }
    void SetData(const QList<int>& data) override { data_ = data; }

private:
    QList<int> data_;
};

class TCommandVarArr : public TCustomCommand, public ICommandVarArr {
public:
    TCommandVarArr() : TCustomCommand(QStringLiteral("TCommandVarArr")) {}
    void GetData(QVariantList& data) const override { data = data_; }
    void SetData(const QVariantList& data) override { data_ = data; }

private:
    QVariantList data_;
};

class TCommandSQL : public TCustomCommand, public ICommandSQL {
public:
    TCommandSQL() : TCustomCommand(QStringLiteral("TCommandSQL")) {}
    void GetData(QString& data) const override { data = data_; }
    void SetData(const QString& data) override { data_ = data; }

private:
    QString data_;
};

class TCommandBool : public TCustomCommand, public ICommandBool {
public:
    TCommandBool() : TCustomCommand(QStringLiteral("TCommandBool")) {}
    void GetData(bool& data) const override { data = data_; }
    void SetData(bool data) override { data_ = data; }

private:
    bool data_ = false;
};

}  // namespace Broker
