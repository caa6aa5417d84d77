/*
 * Builds a fresh shop database file in a temporary directory and keeps one connection to it. The
 * helpers insert sections and articles and read back single columns through that connection. Units
 * are seeded in the constructor because addArticle always writes ided 1.
 */
#include "GoodsTestDb.h"

#include "db/DatabaseCreator.h"

GoodsTestDb::GoodsTestDb() {
    path_ = dir_.filePath(QStringLiteral("shop.db"));
    // The new file is created at the program's own file version before it is opened.
    db::DatabaseCreator::createNew(path_, QStringLiteral(TOVARIX_FILE_VERSION));
    conn_ = sql::Connection::open(path_);
    conn_->execute(QStringLiteral("insert into Edizm(ed) values('шт')"));
    conn_->execute(QStringLiteral("insert into Edizm(ed) values('кг')"));
}

int GoodsTestDb::addSection(const QString& name, int prnt) {
    conn_->execute(QStringLiteral("insert into Types(prnt, name) values(:p, :n)"),
                   {{QStringLiteral("p"), prnt}, {QStringLiteral("n"), name}});
    // The new section's id is narrowed to int, to match the int section ids used by callers.
    return int(conn_->lastInsertId());
}

qint64 GoodsTestDb::addArticle(int idtype, const QString& mark, double price, double zak, double rest1,
                               double rest2) {
    conn_->execute(QStringLiteral("insert into Goods(idtype, mark, ided, price, zak, rest1, rest2) "
                                  "values(:t, :m, 1, :p, :z, :r1, :r2)"),
                   {{QStringLiteral("t"), idtype},
                    {QStringLiteral("m"), mark},
                    {QStringLiteral("p"), price},
                    {QStringLiteral("z"), zak},
                    {QStringLiteral("r1"), rest1},
                    {QStringLiteral("r2"), rest2}});
    // Stock goes into the two columns rest1 and rest2, which the tests treat as separate stocks.
    return conn_->lastInsertId();
}

bool GoodsTestDb::isHidden(qint64 idgoods) {
    // Any non-zero stored value counts as hidden, so both true and −1 read as hidden.
    return conn_
               ->scalar(QStringLiteral("select hidden from Goods where idgoods=:i"),
                        {{QStringLiteral("i"), idgoods}})
               .toInt() != 0;
}

int GoodsTestDb::sectionOf(qint64 idgoods) {
    return conn_
        ->scalar(QStringLiteral("select idtype from Goods where idgoods=:i"),
                 {{QStringLiteral("i"), idgoods}})
        .toInt();
}

