#pragma once

#include <QStringList>

#include "core/MyADOData.h"

namespace goods {

// Marker interfaces of the goods data objects: each tells what rows the object's dataset holds and
// adds no operation of its own. Ask for one with std::dynamic_pointer_cast on an IDataPtr.
class IGoods {
public:
    virtual ~IGoods() = default;
};
class IEdizm {
public:
    virtual ~IEdizm() = default;
};
class IEdizmSmall {
public:
    virtual ~IEdizmSmall() = default;
};

// Every article, hidden ones included, with its code as text in ID (no leading blank).
class TGoodsDS : public TMyADOData, public IGoods {
protected:
    QString ClassName() const override { return QStringLiteral("TGoodsDS"); }
    QString GetSQL() const override;
    friend class TMyADOData;
};

// The unit name of each article.
class TEdizmDS : public TMyADOData, public IEdizm {
protected:
    QString ClassName() const override { return QStringLiteral("TEdizmDS"); }
    QString GetSQL() const override;
    friend class TMyADOData;
};

// The list of units of measure.
class TEdizmSmallDS : public TMyADOData, public IEdizmSmall {
protected:
    QString ClassName() const override { return QStringLiteral("TEdizmSmallDS"); }
    QString GetSQL() const override;
    friend class TMyADOData;
};

// New data objects on the shared connection; a failure raises EGoodsDSErr, EEdizmDSErr or
// EEdizmSmallDSErr with "Ошибка создания интерфейса".
IDataPtr NewGoodsDS();
IDataPtr NewEdizmDS();
IDataPtr NewEdizmSmallDS();

// The names of all articles in name order, read anew at every call into one list shared by the
// whole program (callers keep a reference, never a copy they expect to follow). A failure to read
// raises EGoodsItemsErr with the database's message.
const QStringList& GoodsNameList();

}  // namespace goods
