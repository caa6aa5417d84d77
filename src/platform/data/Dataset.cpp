/*
 * Holds the rows read by a select statement and exposes them as fields over a filtered, sorted
 * view. The rows come through a DataDriver, straight from the SQLite engine handle, or through the
 * connection. records_ owns every row read, view_ points at those that pass the filter in sort
 * order, and cur_ indexes view_; while editing, values are written to and read from editRec_ in
 * place of the current row. Calculated and lookup values are computed on demand and cached per
 * record under calcGeneration_, which changes of fields, rows or order bump. Observers hear each
 * change through notify, which collapses into one reset while controls are disabled.
 */
#include "platform/data/Dataset.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>

#include "platform/data/DataDriver.h"
#include "platform/data/DataSource.h"
#include "platform/data/DatasetObserver.h"
#include "platform/data/FilterExpression.h"
#include "platform/data/MasterLink.h"
#include "platform/sql/EngineError.h"
#include "platform/sql/Translator.h"

namespace data {

namespace {

// Maps a declared column type to a field type by testing keywords in a fixed order, and the order
// settles overlaps. "DATETIME" hits the DateTime test before the exact "DATE" match, "TEXT" alone
// is Memo while "LONGTEXT" falls through to String, and "INTEGER AUTOINCREMENT" is AutoInc because
// that test comes first.
FieldType typeFromDeclared(const QString& declared) {
    const QString t = declared.trimmed().toUpper();
    // An empty declaration, as an expression column has, gives Unknown so callers fall back to the
    // values.
    if (t.isEmpty()) return FieldType::Unknown;
    if (t.contains(QLatin1String("AUTOINC")) || t == QLatin1String("COUNTER")) return FieldType::AutoInc;
    if (t.startsWith(QLatin1String("BIT")) || t.startsWith(QLatin1String("BOOL")) ||
        t == QLatin1String("YESNO") || t == QLatin1String("LOGICAL"))
        return FieldType::Boolean;
    if (t.startsWith(QLatin1String("DATETIME")) || t.startsWith(QLatin1String("TIMESTAMP")))
        return FieldType::DateTime;
    if (t == QLatin1String("DATE")) return FieldType::Date;
    if (t.contains(QLatin1String("CURRENCY")) || t.contains(QLatin1String("MONEY")))
        return FieldType::Currency;
    if (t.contains(QLatin1String("INT"))) return FieldType::Integer;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("NUMERIC")) ||
        t.contains(QLatin1String("DECIMAL")))
        return FieldType::Float;
    if (t.contains(QLatin1String("MEMO")) || t == QLatin1String("TEXT") || t.contains(QLatin1String("CLOB")))
        return FieldType::Memo;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT"))) return FieldType::String;
    return FieldType::Unknown;
}

// Takes a number alone in parentheses as the size: "VARCHAR(40)" gives 40, while "DECIMAL(10,2)"
// does not match the pattern and gives 0.
int sizeFromDeclared(const QString& declared) {
    static const QRegularExpression re(QStringLiteral("\\((\\d+)\\)"));
    const auto m = re.match(declared);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

FieldType typeFromValue(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Bool:
            return FieldType::Boolean;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return FieldType::Integer;
        case QMetaType::Double:
        case QMetaType::Float:
            return FieldType::Float;
        case QMetaType::QDate:
            return FieldType::Date;
        case QMetaType::QDateTime:
            return FieldType::DateTime;
        // Any other value type, strings and byte arrays included, counts as String.
        default:
            return FieldType::String;
    }
}

}  // namespace

Dataset::Dataset(QString name) : name_(std::move(name)) {
    // Lets a filter expression read a column of the record under test (filterProbe_) without
    // moving the cursor; row -1 means the record has no view position.
    filterReader_ = [this](int column) { return readFieldOf(*fields_[size_t(column)], filterProbe_, -1); };
}

Dataset::~Dataset() {
    // Nothing may leave a destructor: an observer or a detail that fails while it lets go of this
    // dataset cannot be helped any more, and the rest are still told.
    const auto observers = observers_;
    for (DatasetObserver* o : observers) {
        try {
            o->datasetDestroyed(*this);
        } catch (...) {
        }
    }
    for (Dataset* d : details_) {
        try {
            if (d->masterLink_) d->masterLink_->masterGone();
        } catch (...) {
        }
    }
    // A detail leaves its master's list, which the master walks when it goes.
    try {
        setMaster(nullptr);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- statement

void Dataset::setSql(const QString& sql) {
    // Changing the statement closes the dataset first, so open rows never belong to another text.
    // Names are parsed only while paramCheck_ is on; otherwise the list stays empty and no
    // parameter is bound when rows are read.
    if (active_) close();
    sql_ = sql;
    paramNames_ = paramCheck_ ? parseParamNames(sql) : QStringList();
}

void Dataset::setDataDriver(std::shared_ptr<DataDriver> driver) {
    if (active_) close();
    driver_ = std::move(driver);
}

// With no explicit table, the name comes from a single-table select. Any join or union, a text
// that does not match, or a comma after the first table (a list of tables) gives an empty name.
// For example, "select * from [Goods Items] where x=1" gives "Goods Items", and "select a from t1,
// t2" gives an empty name.
QString Dataset::updateTable() const {
    if (!updateTable_.isEmpty()) return updateTable_;
    const QString text = sql_.simplified();
    static const QRegularExpression joinRe(QStringLiteral("\\b(join|union)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (joinRe.match(text).hasMatch()) return {};
    static const QRegularExpression fromRe(
        QStringLiteral("^select\\b.*?\\bfrom\\s+(\\[[^\\]]+\\]|\\w+)\\s*(,)?"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = fromRe.match(text);
    if (!m.hasMatch() || !m.captured(2).isEmpty()) return {};
    QString t = m.captured(1);
    if (t.startsWith(u'[')) t = t.mid(1, t.size() - 2);
    return t;
}

// ---------------------------------------------------------------- fields

Field& Dataset::addFieldOfKind(const QString& name, FieldType type, int size, FieldKind kind) {
    // Data fields can be declared only while closed, because bindFields fixes their column slots
    // at open; calculated and lookup fields may be added to an open dataset.
    if (active_ && kind == FieldKind::Data)
        throw EDatasetError(QStringLiteral("Нельзя добавить поле '%1' в открытый набор данных").arg(name));
    // A declared field replaces an automatic one of the same name, with names compared
    // case-insensitively; a second declared field of that name fails.
    if (Field* existing = findField(name)) {
        if (!existing->isAutomatic())
            throw EDatasetError(QStringLiteral("Поле '%1' уже есть в наборе данных").arg(name));
        fields_.erase(
            std::find_if(fields_.begin(), fields_.end(), [&](auto& f) { return f.get() == existing; }));
    }
    auto f = std::make_unique<Field>(this, name, type, size, kind);
    Field& ref = *f;
    // Declared fields come before automatic ones.
    auto pos = std::find_if(fields_.begin(), fields_.end(), [](auto& x) { return x->isAutomatic(); });
    fields_.insert(pos, std::move(f));
    // Every added field renumbers the calculated slots and bumps calcGeneration_, so each record's
    // cached calculated values are recomputed on the next read.
    renumberCalcSlots();
    return ref;
}

Field& Dataset::addField(const QString& name, FieldType type, int size) {
    return addFieldOfKind(name, type, size, FieldKind::Data);
}

Field& Dataset::addCalcField(const QString& name, FieldType type, int size) {
    return addFieldOfKind(name, type, size, FieldKind::Calculated);
}

Field& Dataset::addLookupField(const QString& name, FieldType type, int size, const LookupDef& lookup) {
    Field& f = addFieldOfKind(name, type, size, FieldKind::Lookup);
    f.setLookup(lookup);
    return f;
}

void Dataset::clearFields() {
    if (active_) throw EDatasetError(QStringLiteral("Нельзя удалить поля открытого набора данных"));
    fields_.clear();
    renumberCalcSlots();
}

// Calculated fields take slots 0 to calcCount_-1 in field order: fields Data, Calc, Lookup, Calc
// give the two calculated fields slots 0 and 1. Data fields keep their column slot.
void Dataset::renumberCalcSlots() {
    calcCount_ = 0;
    for (auto& f : fields_)
        if (f->isCalculated()) f->slot_ = calcCount_++;
    ++calcGeneration_;
}

// The first case-insensitive match wins; the result is null rather than an error, unlike field().
Field* Dataset::findField(const QString& name) const {
    for (auto& f : fields_)
        if (f->name().compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

Field& Dataset::field(const QString& name) const {
    if (Field* f = findField(name)) return *f;
    throw EDatasetError(QStringLiteral("%1: поле '%2' не найдено")
                            .arg(name_.isEmpty() ? QStringLiteral("Набор данных") : name_, name));
}

QStringList Dataset::fieldNames() const {
    QStringList out;
    for (auto& f : fields_) out << f->name();
    return out;
}

// Gives each data field the index of its result column. A declared field whose column is missing,
// or already taken by an earlier field, raises an error, while an automatic one is dropped.
// Leftover columns become new automatic fields at the end, typed from their declared type or else
// from the first non-null value in rows, or in records_ when rows is null.
void Dataset::bindFields(const QStringList& columns, const QStringList& declaredTypes,
                         const std::vector<QVariantList>* rows) {
    resultColumns_ = columns;
    columnCount_ = int(columns.size());
    std::vector<bool> bound(size_t(columnCount_), false);
    // Declared and reused automatic fields.
    for (auto it = fields_.begin(); it != fields_.end();) {
        Field& f = **it;
        if (!f.isData()) {
            ++it;
            continue;
        }
        int col = -1;
        // Only the first column of a name is taken. A repeated column name reaches the second
        // loop, where findField already finds the field, so it gets no field of its own.
        for (int c = 0; c < columnCount_ && col < 0; ++c)
            if (columns[c].compare(f.name(), Qt::CaseInsensitive) == 0) col = c;
        if (col < 0 || bound[size_t(col)]) {
            if (f.isAutomatic()) {
                it = fields_.erase(it);
                continue;
            }
            throw EDatasetError(QStringLiteral("%1: поле '%2' не найдено")
                                    .arg(name_.isEmpty() ? QStringLiteral("Набор данных") : name_, f.name()));
        }
        f.slot_ = col;
        bound[size_t(col)] = true;
        // A reused automatic field whose column declares no usable type takes the type of the new
        // values; otherwise it keeps the type it had.
        if (f.isAutomatic() && typeFromDeclared(declaredTypes.value(col)) == FieldType::Unknown)
            f.type_ = typeOfValues(col, rows);
        ++it;
    }
    for (int col = 0; col < columnCount_; ++col) {
        if (bound[size_t(col)] || findField(columns[col])) continue;
        FieldType type = typeFromDeclared(declaredTypes.value(col));
        if (type == FieldType::Unknown) type = typeOfValues(col, rows);
        auto f = std::make_unique<Field>(this, columns[col], type, sizeFromDeclared(declaredTypes.value(col)),
                                         FieldKind::Data);
        f->automatic_ = true;
        f->slot_ = col;
        fields_.push_back(std::move(f));
    }
    // Bumps calcGeneration_, since the field list may have changed.
    renumberCalcSlots();
}

// ---------------------------------------------------------------- open / close

sql::ResultSet Dataset::fetchRows() {
    // A driver supplies the rows itself. Otherwise the own statement runs with only the parsed
    // parameter names bound, each from params_.
    if (driver_) return driver_->selectRows(*this);
    if (!connection_)
        throw EDatasetError(
            QStringLiteral("Нет соединения с базой данных для набора данных '%1'").arg(name_));
    if (sql_.trimmed().isEmpty())
        throw EDatasetError(QStringLiteral("Не задан текст запроса набора данных '%1'").arg(name_));
    sql::Params bound;
    for (const QString& p : paramNames_) bound[p] = params_.value(p);
    return connection_->select(sql_, bound);
}

// The type of a column without a declared one: its first value that is not null tells.
FieldType Dataset::typeOfValues(int col, const std::vector<QVariantList>* rows) const {
    // rows is the freshly read result set. Without it the records already loaded are scanned, as
    // after readOwnRows; a column with no rows, or only nulls, is typed String.
    if (rows) {
        for (const auto& row : *rows)
            if (!row[col].isNull()) return typeFromValue(row[col]);
    } else {
        for (const auto& r : records_)
            if (!r->values.isNull(col)) return typeFromValue(r->values.at(col));
    }
    return FieldType::String;
}

// The own statement straight into the row cache: without parameters it is read on the connection's
// engine handle, a row at a time into compact rows; with them through the connection, which binds
// them as the program does.
void Dataset::readOwnRows(sql::Connection& connection, const QString& text, const sql::Params& params,
                          QStringList& columns, QStringList& declaredTypes) {
    // The text is first translated for the engine; only one plain statement that returns rows is
    // prepared here.
    const sql::Translation t = sql::Translator::translate(text);
    sqlite3_stmt* stmt = nullptr;
    if (t.kind == sql::Translation::Kind::Statement && t.returnsRows) {
        const QByteArray utf8 = t.sql.toUtf8();
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(connection.handle(), utf8.constData(), int(utf8.size()), &stmt, &tail) !=
                SQLITE_OK ||
            !QByteArray(tail).trimmed().isEmpty()) {
            // The connection below raises the engine's error, or refuses a second statement.
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
    }
    // The guard finalizes the statement on every exit, the throw below included; finalizing a null
    // statement is a no-op in SQLite.
    const auto finalize = qScopeGuard([&] { sqlite3_finalize(stmt); });
    if (stmt) {
        const int n = sqlite3_column_count(stmt);
        columns.clear();
        declaredTypes.clear();
        for (int i = 0; i < n; ++i) {
            columns << QString::fromUtf8(sqlite3_column_name(stmt, i));
            const char* type = sqlite3_column_decltype(stmt, i);
            declaredTypes << (type ? QString::fromUtf8(type) : QString());
        }
        // A statement with parameters is left to the connection, which binds them; only a
        // parameterless one is stepped here.
        if (sqlite3_bind_parameter_count(stmt) == 0) {
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                auto r = std::make_unique<Record>();
                r->values = RowValues::fromStatement(stmt, n);
                r->serial = nextSerial_++;
                records_.push_back(std::move(r));
            }
            // A step error leaves no partial rows behind.
            if (rc != SQLITE_DONE) {
                records_.clear();
                throw sql::engineError(connection.handle(), text);
            }
            return;
        }
    }
    QStringList names;
    connection.forEachRow(
        text, params,
        [&](const QVariantList& row) {
            auto r = std::make_unique<Record>();
            r->values = RowValues(row);
            r->serial = nextSerial_++;
            records_.push_back(std::move(r));
            return true;
        },
        &names);
    // When the connection reports other column names than the prepare did, or nothing was
    // prepared, the declared types no longer line up. They are dropped so the types come from the
    // values.
    if (names != columns) declaredTypes = QStringList();
    columns = names;
}

// Prepares the own statement without running it, to learn its columns and bind the fields before
// any row is read. It returns false for a stored query, which the caller then has to read at once.
// A statement that returns no rows or fails to prepare raises its error here, so a deferred open
// fails as early as a full one.
bool Dataset::checkOwnStatement() {
    if (!connection_)
        throw EDatasetError(
            QStringLiteral("Нет соединения с базой данных для набора данных '%1'").arg(name_));
    if (!connection_->returnsRows(sql_))
        throw EDatasetError(QStringLiteral("Запрос набора данных '%1' не возвращает строк").arg(name_));
    const sql::Translation t = sql::Translator::translate(sql_);
    if (t.kind != sql::Translation::Kind::Statement) return false;  // a stored query is read at once
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = t.sql.toUtf8();
    const auto finalize = qScopeGuard([&] { sqlite3_finalize(stmt); });
    if (sqlite3_prepare_v2(connection_->handle(), text.constData(), int(text.size()), &stmt, nullptr) !=
        SQLITE_OK)
        throw sql::engineError(connection_->handle(), sql_);
    QStringList columns, declaredTypes;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        columns << QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char* type = sqlite3_column_decltype(stmt, i);
        declaredTypes << (type ? QString::fromUtf8(type) : QString());
    }
    // The fields are there before the rows: missing declared ones fail now, as on a full open.
    clearRows();
    bindFields(columns, declaredTypes, nullptr);
    return true;
}

// Refills records_ from scratch. When readsOwnStatement() allows it, the rows come through
// readOwnRows on the driver's connection or the dataset's own; otherwise they come from the result
// set of fetchRows. A failure on the first route clears records_ before the error passes on.
void Dataset::loadRows() {
    clearRows();
    if (readsOwnStatement() && (!driver_ || driver_->connection())) {
        QStringList columns, declaredTypes;
        try {
            if (driver_) {
                const QString& text = driver_->sql(DataDriver::Statement::Select);
                if (text.trimmed().isEmpty()) (void)driver_->selectRows(*this);  // raises the driver's error
                readOwnRows(*driver_->connection(), text, driver_->selectParams(*this), columns,
                            declaredTypes);
            } else {
                if (!connection_)
                    throw EDatasetError(
                        QStringLiteral("Нет соединения с базой данных для набора данных '%1'").arg(name_));
                if (sql_.trimmed().isEmpty())
                    throw EDatasetError(
                        QStringLiteral("Не задан текст запроса набора данных '%1'").arg(name_));
                sql::Params bound;
                for (const QString& p : paramNames_) bound[p] = params_.value(p);
                readOwnRows(*connection_, sql_, bound, columns, declaredTypes);
            }
        } catch (...) {
            records_.clear();
            throw;
        }
        try {
            // Fields are bound after the rows are in, so automatic fields can be typed from
            // records_; this is why rows is null here.
            bindFields(columns, declaredTypes, nullptr);
        } catch (...) {
            records_.clear();
            throw;
        }
    } else {
        sql::ResultSet rs = fetchRows();
        bindFields(rs.columns, rs.declaredTypes, &rs.rows);
        records_.reserve(rs.rows.size());
        for (auto& row : rs.rows) {
            auto r = std::make_unique<Record>();
            r->values = RowValues(row);
            // Each source row is released as soon as its record is built, so the result set
            // shrinks while records_ grows.
            row = QVariantList();
            r->serial = nextSerial_++;
            records_.push_back(std::move(r));
        }
    }
}

void Dataset::fetchPending() {
    // The flag is cleared before the read and set again on failure, so a failed read is retried on
    // the next need.
    pendingFetch_ = false;
    try {
        if (masterLink_) masterLink_->fillParams();
        loadRows();
    } catch (...) {
        // The dataset stays open and empty; the next need reads again.
        records_.clear();
        pendingFetch_ = true;
        throw;
    }
    view_.clear();
    view_.reserve(records_.size());
    for (auto& r : records_)
        if (recordMatches(r.get())) view_.push_back(r.get());
    sortView();
    ++calcGeneration_;
    ++dataGeneration_;
    // The cursor sits on the first row, or at -1 when no row passed the filter; bof_ is set after
    // every fresh read.
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
}

// Reads the rows and builds the filtered, sorted view, then sends observers one full reset and
// runs afterOpen and afterScroll in that order.
void Dataset::open() {
    if (active_) return;
    if (beforeOpen) beforeOpen(*this);
    // A detail whose rows wait takes its master's values when it reads them.
    if (fetchOnDemand_ && !driver_ && readsOwnStatement() && checkOwnStatement()) {
        // Deferred open: the dataset is active in Browse with its fields bound but no rows yet,
        // and pendingFetch_ marks the read still owed.
        pendingFetch_ = true;
        active_ = true;
        state_ = DatasetState::Browse;
        modified_ = false;
        ++calcGeneration_;
        ++dataGeneration_;
        notifyReset();
        if (afterOpen) afterOpen(*this);
        if (afterScroll) afterScroll(*this);
        return;
    }
    // The master's values go into the parameters before the rows are read. If loadRows throws, the
    // dataset stays closed, since nothing below has run.
    if (masterLink_) masterLink_->fillParams();
    loadRows();
    active_ = true;
    state_ = DatasetState::Browse;
    modified_ = false;
    view_.clear();
    view_.reserve(records_.size());
    for (auto& r : records_)
        if (recordMatches(r.get())) view_.push_back(r.get());
    sortView();
    ++calcGeneration_;
    ++dataGeneration_;
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    notifyReset();
    if (afterOpen) afterOpen(*this);
    if (afterScroll) afterScroll(*this);
}

// Drops every row, the edit buffer and its target, and the lookup indexes together.
void Dataset::clearRows() {
    view_.clear();
    records_.clear();
    editTarget_ = nullptr;
    editRec_ = Record();
    lookupIndexes_.clear();
}

// Empties an open dataset without closing it. The fields stay bound and a pending read is
// cancelled, so the dataset stays empty until it is read again.
void Dataset::removeAllRows() {
    if (!active_) return;
    pendingFetch_ = false;
    notify([&](DatasetObserver& o) { o.datasetAboutToReset(*this); });
    clearRows();
    state_ = DatasetState::Browse;
    modified_ = false;
    cur_ = -1;
    bof_ = eof_ = true;
    ++dataGeneration_;
    ++calcGeneration_;
    notifyReset();
}

void Dataset::close() {
    if (!active_) return;
    pendingFetch_ = false;
    if (beforeClose) beforeClose(*this);
    // Observers hear aboutToReset before the rows go, and reset and stateChanged after; unlike
    // notifyReset, no currentChanged is sent.
    notify([&](DatasetObserver& o) { o.datasetAboutToReset(*this); });
    clearRows();
    active_ = false;
    state_ = DatasetState::Inactive;
    modified_ = false;
    cur_ = -1;
    bof_ = eof_ = true;
    ++dataGeneration_;
    notify([&](DatasetObserver& o) { o.datasetReset(*this); });
    notify([&](DatasetObserver& o) { o.stateChanged(*this); });
    if (afterClose) afterClose(*this);
}

// Collects the data fields flagged InKey, in field order, with their values in the active row.
// Both lists are empty when no field is a key.
QVariantList Dataset::keyValuesOfCurrent(QStringList& names) const {
    names.clear();
    for (auto& f : fields_)
        if (f->isData() && (f->updateFlags() & InKey)) names << f->name();
    QVariantList values;
    for (const QString& n : names) values << field(n).value();
    return values;
}

// Re-reads by closing and opening with controls disabled, so observers get a single reset at the
// end. It then returns to the row with the same key values, or else to the old row number clamped
// to the new count: old row 7 with no key fields and 5 rows read gives row 4.
void Dataset::refresh() {
    if (!active_) requireActive();
    checkBrowseMode();
    if (beforeRefresh) beforeRefresh(*this);
    if (pendingFetch_) {
        // Nothing read yet, so nothing to return to: the rows are read when needed.
        disableControls();
        try {
            close();
            open();
        } catch (...) {
            enableControls();
            throw;
        }
        enableControls();
        if (afterRefresh) afterRefresh(*this);
        return;
    }
    QStringList keyNames;
    const QVariantList keys = keyValuesOfCurrent(keyNames);
    const int oldRow = cur_;
    disableControls();
    try {
        close();
        open();
        int row = -1;
        // findRow gets the key names joined with ';', in the same order as their values.
        if (!keyNames.isEmpty()) row = findRow(keyNames.join(u';'), keys);
        if (row < 0) row = std::min(oldRow, recordCount() - 1);
        if (row >= 0) setCursor(row, false);
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
    if (afterRefresh) afterRefresh(*this);
}

// ---------------------------------------------------------------- values

Record* Dataset::activeRecord() const {
    // Fields read from a context record set by a calculation, filter or text hook, else from the
    // edit buffer while editing, else from the current row, which is null when there is none.
    if (ctxRecord_) return ctxRecord_;
    if (isEditing()) return const_cast<Record*>(&editRec_);
    return currentRecord();
}

int Dataset::activeRow() const {
    // ctxRow_ is -1 while a filter tests a record that has no view position.
    return ctxRecord_ ? ctxRow_ : cur_;
}

QVariant Dataset::readField(const Field& f) const {
    return readFieldOf(f, activeRecord(), activeRow());
}

// Data values come from the record's column slot, calculated ones are recomputed first if stale,
// and lookups search the other dataset. A null record reads as null.
QVariant Dataset::readFieldOf(const Field& f, Record* r, int row) const {
    if (!r) return {};
    switch (f.kind()) {
        case FieldKind::Data:
            return r->values.at(f.slot_);
        case FieldKind::Calculated:
            ensureCalc(r, row);
            return f.slot_ < r->calc.size() ? r->calc[f.slot_] : QVariant();
        case FieldKind::Lookup:
            return lookupFor(f, r, row);
    }
    return {};
}

// While editing, the old value is read from the stored record being edited (editTarget_), and
// there is none for an insert. Outside editing, or inside a hook's context, it is the ordinary
// value.
QVariant Dataset::readOldValue(const Field& f) const {
    if (isEditing() && !ctxRecord_) {
        if (state_ == DatasetState::Insert || !editTarget_) return {};
        return readFieldOf(f, editTarget_, cur_);
    }
    return readField(f);
}

// Recomputes a record's calculated values when their generation is stale. The list is reset to
// nulls, then onCalcFields runs with the record as context and the state set to CalcFields, so its
// writes land in that list. The context, state and inCalc_ are saved and restored, so a call
// nested inside the hook leaves the outer context as it was.
void Dataset::ensureCalc(Record* r, int row) const {
    if (calcCount_ == 0) return;
    if (r->calcGeneration == calcGeneration_ && r->calc.size() == calcCount_) return;
    r->calc = QVariantList(calcCount_);
    // The stamp is set before the hook runs, so reading a calculated field of the same record
    // inside the hook returns the partly filled list instead of recursing.
    r->calcGeneration = calcGeneration_;
    if (!onCalcFields) return;
    Record* savedRec = ctxRecord_;
    const int savedRow = ctxRow_;
    const bool savedCalc = inCalc_;
    const DatasetState savedState = state_;
    ctxRecord_ = r;
    ctxRow_ = row;
    inCalc_ = true;
    auto* self = const_cast<Dataset*>(this);
    self->state_ = DatasetState::CalcFields;
    try {
        onCalcFields(*self);
    } catch (...) {
        // A failing calculation leaves the values computed so far; rows are still shown.
    }
    self->state_ = savedState;
    ctxRecord_ = savedRec;
    ctxRow_ = savedRow;
    inCalc_ = savedCalc;
}

void Dataset::invalidateCalcFields() {
    ++calcGeneration_;
    editRec_.calcGeneration = 0;
}

// Reads this record's key fields in keyFields order and looks them up in the other dataset. The
// result is null when that dataset is missing or closed, or when a key field is missing or is
// itself a lookup.
QVariant Dataset::lookupFor(const Field& f, Record* r, int row) const {
    const LookupDef& def = f.lookup();
    if (!def.dataset || !def.dataset->isActive()) return {};
    QVariantList keys;
    for (const QString& name : def.keyFields.split(u';', Qt::SkipEmptyParts)) {
        Field* k = findField(name.trimmed());
        if (!k || k->isLookup()) return {};
        keys << readFieldOf(*k, r, row);
    }
    return def.dataset->lookupValue(def.lookupKeyFields, keys, def.resultField);
}

// Inside onCalcFields, only the calculated fields of the record being computed can be set.
// Otherwise the dataset must be editing. A lookup write sets the key fields instead, a data write
// stores the coerced value in editRec_ and marks the row modified, and a calculated write goes to
// the buffer's calculated list. onValidate can throw to reject the value before anything is
// stored.
void Dataset::writeField(Field& f, const QVariant& v) {
    if (inCalc_ && ctxRecord_) {
        if (!f.isCalculated())
            throw EDatasetError(
                QStringLiteral("Поле '%1' нельзя изменить при вычислении полей").arg(f.name()));
        ctxRecord_->calc[f.slot_] = f.coerce(v);
        return;
    }
    if (!isEditing())
        throw EDatasetError(
            QStringLiteral("Набор данных '%1' не в режиме редактирования или вставки").arg(name_));
    if (f.isLookup()) {
        // Choosing a looked-up value sets the key fields to the chosen row's key.
        const LookupDef& def = f.lookup();
        if (!def.dataset) return;
        const QStringList own = def.keyFields.split(u';', Qt::SkipEmptyParts);
        const QStringList other = def.lookupKeyFields.split(u';', Qt::SkipEmptyParts);
        if (v.isNull()) {
            for (const QString& n : own) field(n.trimmed()).setValue(QVariant());
            return;
        }
        // The other dataset is searched by its result field. Choosing the name "Bolt" finds that
        // row and copies its key columns pairwise into the own key fields; extra names on either
        // side are ignored, and a value that is not found changes nothing.
        const int row = def.dataset->findRow(def.resultField, {v});
        if (row < 0) return;
        for (int i = 0; i < own.size() && i < other.size(); ++i)
            field(own[i].trimmed())
                .setValue(def.dataset->valueAt(row, def.dataset->field(other[i].trimmed()).index()));
        return;
    }
    const QVariant stored = f.coerce(v);
    if (f.onValidate) f.onValidate(f, stored);
    if (f.isData()) {
        // The buffer may hold fewer values than there are columns, as an empty one does, so it is
        // widened first.
        if (editRec_.values.size() < columnCount_) editRec_.values.resize(columnCount_);
        editRec_.values.set(f.slot_, stored);
        modified_ = true;
    } else {
        // ensureCalc sizes the calculated list before the slot is written.
        ensureCalc(&editRec_, cur_);
        editRec_.calc[f.slot_] = stored;
    }
    // A data change makes the buffer's calculated values stale, so they are recomputed on the next
    // read.
    if (f.isData()) editRec_.calcGeneration = 0;
    notify([&](DatasetObserver& o) { o.fieldChanged(*this, f); });
    if (f.onChange) f.onChange(f);
}

// The row being edited is read through the edit buffer, so views show unposted values. A row or
// field out of range reads as null.
QVariant Dataset::valueAt(int row, int fieldIndex) const {
    ensureRows();
    if (row < 0 || row >= int(view_.size()) || fieldIndex < 0 || fieldIndex >= fieldCount()) return {};
    Record* r = (isEditing() && row == cur_) ? const_cast<Record*>(&editRec_) : view_[size_t(row)];
    return readFieldOf(*fields_[size_t(fieldIndex)], r, row);
}

// Starts from the formatted value that valueAt gives, edits included, which onGetText may then
// rewrite.
QString Dataset::displayTextAt(int row, int fieldIndex) const {
    ensureRows();
    if (fieldIndex < 0 || fieldIndex >= fieldCount()) return {};
    const Field& f = *fields_[size_t(fieldIndex)];
    QString text = f.formatValue(valueAt(row, fieldIndex));
    if (f.onGetText) {
        // The text hook reads the field of the row it formats.
        Record* r = (isEditing() && row == cur_) ? const_cast<Record*>(&editRec_) : view_[size_t(row)];
        Record* saved = ctxRecord_;
        const int savedRow = ctxRow_;
        ctxRecord_ = r;
        ctxRow_ = row;
        f.onGetText(f, text, true);
        ctxRecord_ = saved;
        ctxRow_ = savedRow;
    }
    return text;
}

// A row out of range never counts as pending.
bool Dataset::isPendingInsertRow(int row) const {
    ensureRows();
    return row >= 0 && row < int(view_.size()) && view_[size_t(row)]->pendingInsert;
}

// ---------------------------------------------------------------- filter and sort

bool Dataset::recordMatches(Record* r) const {
    // A record passes when filtering is on and both the parsed expression and onFilterRecord
    // accept it; with filtering off, or neither of them set, every record passes. The expression
    // reads the record through filterProbe_, and the hook through the context record with row -1.
    // The context is restored even when the hook throws.
    if (!filtered_) return true;
    if (!filterExpr_ && !onFilterRecord) return true;
    if (filterExpr_) {
        filterProbe_ = r;
        const bool ok = filterExpr_->matches(filterReader_, filterCaseInsensitive_);
        filterProbe_ = nullptr;
        if (!ok) return false;
    }
    if (onFilterRecord) {
        Record* saved = ctxRecord_;
        const int savedRow = ctxRow_;
        ctxRecord_ = r;
        ctxRow_ = -1;
        bool ok = true;
        try {
            ok = onFilterRecord(*const_cast<Dataset*>(this));
        } catch (...) {
            ctxRecord_ = saved;
            ctxRow_ = savedRow;
            throw;
        }
        ctxRecord_ = saved;
        ctxRow_ = savedRow;
        return ok;
    }
    return true;
}

// Rebuilds the view from records_ with the current filter and sort. The cursor stays on the same
// record if it still passes, else moves to the first row, or to -1 when the view is empty. If
// filtering throws, view_ is untouched and observers get the closing reset. afterScroll runs only
// when the current record changed.
void Dataset::rebuildView() {
    if (!active_) return;
    ensureRows();
    checkBrowseMode();
    Record* current = currentRecord();
    notify([&](DatasetObserver& o) { o.datasetAboutToReset(*this); });
    std::vector<Record*> fresh;
    fresh.reserve(records_.size());
    try {
        for (auto& r : records_)
            if (recordMatches(r.get())) fresh.push_back(r.get());
    } catch (...) {
        // The rows stay as they were; observers are told so.
        notify([&](DatasetObserver& o) { o.datasetReset(*this); });
        throw;
    }
    view_ = std::move(fresh);
    sortView();
    ++calcGeneration_;
    ++dataGeneration_;
    int row = current ? positionOf(current) : -1;
    if (row < 0) row = view_.empty() ? -1 : 0;
    cur_ = row;
    bof_ = true;
    eof_ = view_.empty();
    notifyReset();
    if (afterScroll && currentRecord() != current) afterScroll(*this);
}

// Stores the text and parses it, mapping field names to field indexes. An unchanged text that has
// already parsed does nothing, and neither does an unchanged blank one. On a parse error,
// filtering is turned off and the view rebuilt before the error is rethrown, so the view never
// keeps an expression that no longer matches the text.
void Dataset::setFilter(const QString& text) {
    if (text == filterText_ && (filterExpr_ || text.trimmed().isEmpty())) return;
    filterText_ = text;
    filterExpr_.reset();
    if (!text.trimmed().isEmpty()) {
        try {
            filterExpr_ = FilterExpression::parse(text, [this](const QString& n) {
                Field* f = findField(n);
                return f ? f->index() : -1;
            });
        } catch (const EFilterError&) {
            if (filtered_) {
                filtered_ = false;
                rebuildView();
            }
            throw;
        }
    }
    if (filtered_) rebuildView();
}

// Turning filtering on first parses a stored text that has no expression yet; a parse error is
// thrown from there before filtered_ changes. If the rebuild throws, for example from the filter
// hook, filtering is turned off and the view is rebuilt unfiltered before the error is passed on.
void Dataset::setFiltered(bool on) {
    if (on == filtered_) return;
    if (on && !filterExpr_ && !filterText_.trimmed().isEmpty()) {
        setFilter(filterText_);
    }
    filtered_ = on;
    try {
        rebuildView();
    } catch (...) {
        filtered_ = false;
        rebuildView();
        throw;
    }
}

// Sets the text and switches filtering in one call. Blank text clears the filter and turns
// filtering off; any other text is parsed and turns it on, so applyFilter("  ") on a filtered
// dataset shows every row again.
void Dataset::applyFilter(const QString& text) {
    if (text.trimmed().isEmpty()) {
        filterText_.clear();
        filterExpr_.reset();
        if (filtered_) setFiltered(false);
        return;
    }
    setFilter(text);
    if (!filtered_) setFiltered(true);
}

void Dataset::setFilterCaseInsensitive(bool on) {
    if (filterCaseInsensitive_ == on) return;
    filterCaseInsensitive_ = on;
    if (filtered_) rebuildView();
}

// Parses comma-separated "name [desc]" parts into field indexes; any word after the name other
// than desc, such as asc, sorts ascending. An unknown field throws before anything is changed. On
// an open dataset the view is rebuilt, which keeps the filter and the current record.
void Dataset::setSort(const QString& sort) {
    std::vector<SortKey> keys;
    for (const QString& part : sort.split(u',', Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        Field* f = findField(words[0]);
        if (!f) throw EDatasetError(QStringLiteral("Поле сортировки '%1' не найдено").arg(words[0]));
        const bool desc =
            words.size() > 1 && words[1].compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
        keys.push_back({f->index(), desc});
    }
    sortText_ = sort;
    sortKeys_ = std::move(keys);
    if (!active_) return;
    if (sortKeys_.empty()) {
        // Back to the order read, keeping the filter.
        rebuildView();
        return;
    }
    rebuildView();
}

// Stable-sorts view_ by the sort keys, extracting each row's key values once into a flat n*k
// table. Within every key, nulls sort before numbers and numbers before text. Text is compared
// case-folded, so "apple" and "Apple" tie and keep the order they were read in. desc inverts the
// comparison for that key alone, so nulls come last in a descending key.
void Dataset::sortView() {
    if (sortKeys_.empty() || view_.size() < 2) return;
    struct Key {
        signed char kind;  // 0 null, 1 number, 2 text
        double num;
        QString str;
    };
    const size_t n = view_.size();
    const size_t k = sortKeys_.size();
    std::vector<Key> keys(n * k);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < k; ++j) {
            const Field& f = *fields_[size_t(sortKeys_[j].field)];
            Key& key = keys[i * k + j];
            // Stored numbers are compared without a QVariant.
            if (f.isData() && view_[i]->values.number(f.slot_, key.num)) {
                key.kind = 1;
                continue;
            }
            const QVariant v = readFieldOf(f, view_[i], -1);
            if (v.isNull()) {
                key.kind = 0;
            } else if (v.typeId() == QMetaType::QString) {
                // Folded once here, so the comparisons below are plain and fast.
                key.kind = 2;
                key.str = v.toString().toCaseFolded();
            } else {
                bool ok = false;
                key.num = v.toDouble(&ok);
                // A value with no numeric form is compared as its text, without case folding.
                key.kind = ok ? 1 : 2;
                if (!ok) key.str = v.toString();
            }
        }
    std::vector<int> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (size_t j = 0; j < k; ++j) {
            const Key& x = keys[size_t(a) * k + j];
            const Key& y = keys[size_t(b) * k + j];
            int c;
            if (x.kind != y.kind)
                c = x.kind < y.kind ? -1 : 1;
            else if (x.kind == 0)
                c = 0;
            else if (x.kind == 1)
                c = x.num < y.num ? -1 : (x.num > y.num ? 1 : 0);
            else
                c = x.str.compare(y.str, Qt::CaseSensitive);
            if (c != 0) return sortKeys_[j].descending ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<Record*> sorted(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = view_[size_t(order[i])];
    view_ = std::move(sorted);
}

// Checks the cursor's row first, then scans the view; the result is -1 when the record is not in
// the view, for example after it was filtered out.
int Dataset::positionOf(const Record* r) const {
    if (cur_ >= 0 && cur_ < int(view_.size()) && view_[size_t(cur_)] == r) return cur_;
    for (size_t i = 0; i < view_.size(); ++i)
        if (view_[i] == r) return int(i);
    return -1;
}

// ---------------------------------------------------------------- master-detail

void Dataset::setMaster(Dataset* master) {
    // The dataset leaves any old master's detail list before it links again, so it is in at most
    // one list. A null master only unlinks, and a dataset cannot be its own master.
    if (masterLink_) {
        if (Dataset* old = masterLink_->master()) {
            auto& d = old->details_;
            d.erase(std::remove(d.begin(), d.end(), this), d.end());
        }
        masterLink_.reset();
    }
    if (!master) return;
    if (master == this) throw EDatasetError(QStringLiteral("Набор данных не может быть главным для себя"));
    masterLink_ = std::make_unique<MasterLink>(this, master);
    master->details_.push_back(this);
}

void Dataset::setMasterSource(DataSource* source) {
    setMaster(source ? source->dataset() : nullptr);
}

Dataset* Dataset::master() const {
    return masterLink_ ? masterLink_->master() : nullptr;
}

std::vector<Dataset*> Dataset::details() const {
    return details_;
}

// ---------------------------------------------------------------- observers

void Dataset::disableControls() {
    // Calls nest, so each disableControls needs a matching enableControls.
    ++disableCount_;
}

void Dataset::enableControls() {
    if (disableCount_ == 0) return;
    // Only the last enable acts, and only if some notification was held back meanwhile; it then
    // sends a single full reset. An unmatched enable is ignored.
    if (--disableCount_ > 0 || !pendingReset_) return;
    pendingReset_ = false;
    notifyReset();
}

// Adding the same observer twice registers it once.
void Dataset::addObserver(DatasetObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Dataset::removeObserver(DatasetObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// While controls are disabled, every notification is dropped and only remembered as a pending
// reset. Otherwise a copy of the list is walked, and observers removed by an earlier call in the
// same walk are skipped, so they are not called.
void Dataset::notify(const std::function<void(DatasetObserver&)>& f) {
    if (disableCount_ > 0) {
        pendingReset_ = true;
        return;
    }
    const auto observers = observers_;
    for (DatasetObserver* o : observers)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) f(*o);
}

// A full reset sends aboutToReset, reset, stateChanged and then the current row, in that order.
void Dataset::notifyReset() {
    notify([&](DatasetObserver& o) { o.datasetAboutToReset(*this); });
    notify([&](DatasetObserver& o) { o.datasetReset(*this); });
    notify([&](DatasetObserver& o) { o.stateChanged(*this); });
    notifyCurrent();
}

void Dataset::notifyCurrent() {
    notify([&](DatasetObserver& o) { o.currentChanged(*this, cur_); });
}

}  // namespace data
