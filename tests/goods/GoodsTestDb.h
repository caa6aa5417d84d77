#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "platform/sql/Connection.h"

// A temporary shop database with the catalogue's tables, a few units and helpers to add sections and
// articles.
class GoodsTestDb {
public:
    GoodsTestDb();
    sql::Connection& conn() { return *conn_; }
    sql::ConnectionPtr connPtr() { return conn_; }
    QString path() const { return path_; }

    int addSection(const QString& name, int prnt = 0);
    qint64 addArticle(int idtype, const QString& mark, double price = 0, double zak = 0, double rest1 = 0,
                      double rest2 = 0);
    bool isHidden(qint64 idgoods);
    int sectionOf(qint64 idgoods);

private:
    QTemporaryDir dir_;
    QString path_;
    sql::ConnectionPtr conn_;
};
