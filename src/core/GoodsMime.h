#pragma once

#include <QByteArray>
#include <QList>
#include <QMimeData>
#include <QString>

// Drag and drop payloads of the catalogue: articles dragged out of the goods grid (onto the section
// tree or a waybill) and a section dragged out of the tree (inside it, or onto a waybill). The waybill
// window reads the same payloads, so they live here rather than in the catalogue.
namespace GoodsMime {

inline QString goodsType() {
    return QStringLiteral("application/x-tovarix-goods");
}
inline QString sectionType() {
    return QStringLiteral("application/x-tovarix-section");
}

inline QMimeData* goodsData(const QList<qint64>& ids) {
    auto* m = new QMimeData;
    QStringList parts;
    for (qint64 id : ids) parts << QString::number(id);
    m->setData(goodsType(), parts.join(QLatin1Char(',')).toLatin1());
    return m;
}

inline QList<qint64> goodsIds(const QMimeData* m) {
    QList<qint64> ids;
    if (!m || !m->hasFormat(goodsType())) return ids;
    for (const QByteArray& p : m->data(goodsType()).split(',')) {
        bool ok = false;
        const qint64 id = p.toLongLong(&ok);
        if (ok && id > 0) ids << id;
    }
    return ids;
}

inline QMimeData* sectionData(int idtype) {
    auto* m = new QMimeData;
    m->setData(sectionType(), QByteArray::number(idtype));
    return m;
}

inline int sectionId(const QMimeData* m) {
    if (!m || !m->hasFormat(sectionType())) return 0;
    return m->data(sectionType()).toInt();
}

}  // namespace GoodsMime
