/*
 * Writes a fixed list of payment orders into Platezhka, dated back from today, from the own firm
 * to recipients found by their short names. fill looks up the payer once. For each order it fills
 * the purpose text's placeholders from the order's date and inserts a row, all in one transaction.
 * No random generator is used, so only today changes the result.
 */
#include "cli/DemoPayOrders.h"

#include "platform/sql/JetDate.h"

namespace cli {

namespace {

// daysAgo counts back from today. text may hold %1 for a quarter number and %2 for the date three
// days before the payment.
struct Order {
    int daysAgo;
    const char* recipient;  // the recipient's short name
    double sum;
    const char* text;
};

// Purposes as a shop's bookkeeper writes them; "%1" is the quarter or the month paid for.
const Order kOrders[] = {
    {150, "Тверьпродторг", 48250.00, "Оплата по счету № 1184 от %2 за продукты питания. НДС не облагается"},
    {128, "Налоговая (ИФНС)", 12870.00,
     "Налог, уплачиваемый в связи с применением упрощенной системы налогообложения (доходы), за %1 квартал"},
    {120, "Социальный фонд", 12438.00,
     "Страховые взносы на обязательное пенсионное и медицинское страхование"},
    {96, "Молочный двор", 23615.40,
     "Оплата по счету № 342 от %2 за молочную продукцию. В т.ч. НДС 10% - 2146,85"},
    {70, "Хлебокомбинат", 9870.50, "Оплата по договору поставки № 17/Х за хлебобулочные изделия. Без НДС"},
    {41, "Тверьпродторг", 61990.00, "Оплата по счету № 1422 от %2 за продукты питания. НДС не облагается"},
    {37, "Налоговая (ИФНС)", 14310.00,
     "Налог, уплачиваемый в связи с применением упрощенной системы налогообложения (доходы), за %1 квартал"},
    {12, "ХимСнаб", 7354.80, "Оплата по счету № 88 от %2 за бытовую химию. В т.ч. НДС 20% - 1225,80"},
    {3, "Мясокомбинат", 35120.00, "Предоплата по договору № 5-М за мясную продукцию. Без НДС"},
};

}  // namespace

int DemoPayOrders::fill(sql::Connection& c, const QDate& today) {
    const QVariant payer =
        c.scalar(QStringLiteral("select top 1 idr from Rekvizit where special=1 order by idr"));
    // Without a special 1 row, nothing is written and no transaction is opened.
    if (payer.isNull()) return 0;
    sql::Transaction t(c);
    int written = 0;
    for (const Order& o : kOrders) {
        const QVariant recipient = c.scalar(QStringLiteral("select top 1 idr from Rekvizit where nik=:nik"),
                                            {{QStringLiteral("nik"), QString::fromUtf8(o.recipient)}});
        const QDate date = today.addDays(-o.daysAgo);
        // The tax is paid for the quarter before the one of the payment.
        const int quarter = (date.month() - 1) / 3 == 0 ? 4 : (date.month() - 1) / 3;
        QString text = QString::fromUtf8(o.text);
        // Texts without placeholders stay unchanged. %1 is replaced first and brings in only a
        // digit, so the %2 pass cannot match anything it added.
        text.replace(QStringLiteral("%1"), QString::number(quarter));
        text.replace(QStringLiteral("%2"), date.addDays(-3).toString(QStringLiteral("dd.MM.yyyy")));
        c.execute(QStringLiteral(
                      "insert into Platezhka (data, otkogo, komu, suma, text) values (:data, :otkogo, :komu, "
                      ":suma, :text)"),
                  {{QStringLiteral("data"), sql::toJetDate(date)},
                   {QStringLiteral("otkogo"), payer},
                   {QStringLiteral("komu"), recipient},
                   {QStringLiteral("suma"), o.sum},
                   {QStringLiteral("text"), text}});
        ++written;
    }
    t.commit();
    return written;
}

}  // namespace cli
