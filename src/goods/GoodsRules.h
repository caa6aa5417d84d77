#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace sql {
class Connection;
}

namespace goods {

// The catalogue's rules for articles, apart from any window or dataset.
namespace GoodsRules {

inline const QString kEmptyName = QStringLiteral("Название товара не может быть пустой строкой.");
inline const QString kRestNotZero = QStringLiteral("Товар имеет остатки. Удаление запрещено.");
inline const QString kCannotDelete = QStringLiteral("Не удается удалить строку ");

// Markup percent: (price / zak − 1) × 100 when zak > 0, nothing otherwise.
std::optional<double> procent(const QVariant& price, const QVariant& zak);
// The entered name with its first character in upper case, the rest kept.
QString capitalizeFirst(const QString& text);
// An empty name or one of blanks only cannot be stored.
bool isBlankName(const QString& name);
// New articles are added only while a real section is selected (not " Все товары", not none).
inline bool canInsertInto(int selectedSectionId) {
    return selectedSectionId > 0;
}

// Hides an article: refused with ERestNotZero when its shop or warehouse stock is above zero, in the
// row the user sees or in the database (another workstation may have posted a receipt meanwhile).
// Negative stock does not block hiding. Rows of Goods are never removed.
void hideArticle(sql::Connection& conn, qint64 idgoods, const QVariant& rest1, const QVariant& rest2);

}  // namespace GoodsRules
}  // namespace goods
