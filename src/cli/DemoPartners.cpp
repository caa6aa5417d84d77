/*
 * Inserts a fixed set of counterparties into Rekvizit and staff into Person, filling each
 * counterparty's numbers with random digits. write walks kPartners in order and, for each one,
 * draws a bank, an account, a tax number, a registration number and a certificate from the shared
 * generator. The same seed therefore gives the same numbers. The check-digit helpers build each
 * number from a fixed prefix and random digits, then append digits computed from what is already
 * there. write opens no transaction of its own; DemoShopBuilder::build calls it inside one.
 */
#include "cli/DemoPartners.h"

#include <QStringList>

namespace cli {

namespace {

// Returns count random decimal digits as a string, so leading zeros are kept.
QString digits(QRandomGenerator& random, int count) {
    QString s;
    for (int i = 0; i < count; ++i) s += QChar(u'0' + random.bounded(10));
    return s;
}

// Weights apply to the first weights.size() characters, and s may be longer. The remainder mod 11
// is taken mod 10, so a remainder of 10 gives 0.
int weighted(const QString& s, const std::vector<int>& weights) {
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) sum += s[int(i)].digitValue() * weights[i];
    return sum % 11 % 10;
}

// A bank and its bik, stored in the partner's bank and mfo fields.
struct Bank {
    const char* name;
    const char* bik;
};
const Bank kBanks[] = {
    {"Тверское отделение № 8607 ПАО Сбербанк", "042809679"},
    {"Филиал «Центральный» Банка ВТБ (ПАО)", "044525411"},
    {"Тверской региональный филиал АО «Россельхозбанк»", "042809738"},
    {"АО «Альфа-Банк»", "044525593"},
};

// special groups the counterparties: DemoPayOrders takes the first special 1 row as payer, and
// DemoNoncash treats special 3 rows as buyers. soleTrader selects the account prefix and the tax
// and registration number formats. DemoPayOrders finds its recipients by nik, so those short names
// must stay in step with its table. A null note is stored as NULL.
struct Partner {
    int special;
    bool soleTrader;
    const char* name;
    const char* nik;
    const char* adr;
    const char* tel;
    const char* note;
};

const Partner kPartners[] = {
    {1, true, "Индивидуальный предприниматель Смирнова Ольга Викторовна", "ИП Смирнова О.В.",
     "170100, г. Тверь, ул. Советская, д. 12", "+7 (4822) 34-56-78",
     "Магазин «Продукты и хозтовары». Режим работы: ежедневно с 8:00 до 22:00."},
    {2, false, "Общество с ограниченной ответственностью «Тверьпродторг»", "Тверьпродторг",
     "170008, г. Тверь, ул. 15 лет Октября, д. 39", "+7 (4822) 41-20-15", nullptr},
    {2, false, "Общество с ограниченной ответственностью «Молочный двор»", "Молочный двор",
     "171251, Тверская обл., г. Конаково, ул. Промышленная, д. 5", "+7 (48242) 4-33-10", nullptr},
    {2, false, "Акционерное общество «Тверской хлебокомбинат»", "Хлебокомбинат",
     "170001, г. Тверь, пр-т Калинина, д. 17", "+7 (4822) 52-11-09", nullptr},
    {2, false, "Общество с ограниченной ответственностью «ХимСнаб-Тверь»", "ХимСнаб",
     "170039, г. Тверь, ул. Паши Савельевой, д. 45, оф. 12", "+7 (4822) 77-08-31", nullptr},
    {2, false, "Акционерное общество «Мясокомбинат Тверской»", "Мясокомбинат",
     "170026, г. Тверь, Комсомольский пр-т, д. 4", "+7 (4822) 35-62-40", nullptr},
    {2, true, "Индивидуальный предприниматель Кузнецов Андрей Петрович", "ИП Кузнецов (овощи)",
     "172200, Тверская обл., г. Селижарово, ул. Ленина, д. 8", "+7 910 645-12-87", nullptr},
    {3, false, "Муниципальное бюджетное общеобразовательное учреждение «Средняя школа № 5»", "Школа № 5",
     "170043, г. Тверь, ул. Оснабрюкская, д. 21", "+7 (4822) 55-14-03", nullptr},
    {3, false, "Общество с ограниченной ответственностью «Кафе «Уют»", "Кафе «Уют»",
     "170100, г. Тверь, ул. Трехсвятская, д. 6", "+7 (4822) 33-90-47", nullptr},
    {3, false, "Государственное бюджетное учреждение здравоохранения «Городская поликлиника № 3»",
     "Поликлиника № 3", "170024, г. Тверь, ул. Маршала Конева, д. 10", "+7 (4822) 43-27-70", nullptr},
    {3, false, "Общество с ограниченной ответственностью «Управляющая компания «Заволжье»", "УК «Заволжье»",
     "170003, г. Тверь, Петербургское ш., д. 34", "+7 (4822) 63-05-18", nullptr},
    {3, true, "Индивидуальный предприниматель Орлова Наталья Сергеевна", "ИП Орлова Н.С.",
     "170016, г. Тверь, ул. Вагжанова, д. 3, кв. 14", "+7 920 188-41-09", nullptr},
    {4, false, "УФК по Тверской области (Межрайонная ИФНС России № 10 по Тверской области)",
     "Налоговая (ИФНС)", "170100, г. Тверь, ул. Софьи Перовской, д. 3", "+7 (4822) 35-01-16", nullptr},
    {4, false, "УФК по Тверской области (ОСФР по Тверской области)", "Социальный фонд",
     "170100, г. Тверь, ул. Вольного Новгорода, д. 12", "+7 (4822) 79-03-00", nullptr},
};

// Staff names, each written to Person as one row.
const char* const kPersons[] = {"Смирнова Ольга Викторовна", "Иванова Марина Сергеевна",
                                "Петров Сергей Николаевич", "Кузьмина Анна Владимировна"};

}  // namespace

QString DemoPartners::companyInn(QRandomGenerator& random) {
    // Nine digits, then a check digit over all nine, for ten.
    QString s = QStringLiteral("69") + digits(random, 7);
    s += QString::number(weighted(s, {2, 4, 10, 3, 5, 9, 4, 6, 8}));
    return s;
}

QString DemoPartners::soleTraderInn(QRandomGenerator& random) {
    // Ten digits get the first check digit. The second is computed over those ten plus the first
    // check digit, giving twelve.
    QString s = QStringLiteral("69") + digits(random, 8);
    s += QString::number(weighted(s, {7, 2, 4, 10, 3, 5, 9, 4, 6, 8}));
    s += QString::number(weighted(s, {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8}));
    return s;
}

QString DemoPartners::ogrn(QRandomGenerator& random) {
    // Twelve digits; the whole number mod 11, then mod 10, is appended as the thirteenth.
    const QString s = QStringLiteral("1") + digits(random, 2) + QStringLiteral("69") + digits(random, 7);
    return s + QString::number(s.toLongLong() % 11 % 10);
}

QString DemoPartners::ogrnip(QRandomGenerator& random) {
    // Fourteen digits, which fit in toLongLong; mod 13, then mod 10, gives the fifteenth.
    const QString s = QStringLiteral("3") + digits(random, 2) + QStringLiteral("69") + digits(random, 9);
    return s + QString::number(s.toLongLong() % 13 % 10);
}

DemoPartners::Counts DemoPartners::write(sql::Connection& c, QRandomGenerator& random) {
    Counts counts;
    for (const Partner& p : kPartners) {
        // The bank is drawn first for each partner, and the fixed order of draws below sets every
        // later value for a given seed.
        const Bank& bank = kBanks[random.bounded(int(std::size(kBanks)))];
        // An eight-digit prefix plus 12 random digits makes 20 digits.
        const QString account =
            (p.soleTrader ? QStringLiteral("40802810") : QStringLiteral("40702810")) + digits(random, 12);
        const QString inn = p.soleTrader ? soleTraderInn(random) : companyInn(random);
        const QString gosreg = p.soleTrader ? QStringLiteral("ОГРНИП ") + ogrnip(random)
                                            : QStringLiteral("ОГРН ") + ogrn(random);
        // Sole traders get a fixed text in svid instead of a number.
        const QString svid = p.soleTrader ? QStringLiteral("не является плательщиком НДС")
                                          : QStringLiteral("69 № ") + digits(random, 9);
        c.execute(
            QStringLiteral("insert into Rekvizit (name, nik, okpo, rs, svid, inn, adr, tel, mfo, bank, "
                           "special, gosreg, note) values (:name, :nik, :okpo, :rs, :svid, :inn, :adr, :tel, "
                           ":mfo, :bank, :special, :gosreg, :note)"),
            {{QStringLiteral("name"), QString::fromUtf8(p.name)},
             {QStringLiteral("nik"), QString::fromUtf8(p.nik)},
             {QStringLiteral("okpo"), digits(random, p.soleTrader ? 10 : 8)},
             {QStringLiteral("rs"), account},
             {QStringLiteral("svid"), svid},
             {QStringLiteral("inn"), inn},
             {QStringLiteral("adr"), QString::fromUtf8(p.adr)},
             {QStringLiteral("tel"), QString::fromUtf8(p.tel)},
             {QStringLiteral("mfo"), QString::fromUtf8(bank.bik)},
             {QStringLiteral("bank"), QString::fromUtf8(bank.name)},
             {QStringLiteral("special"), p.special},
             {QStringLiteral("gosreg"), gosreg},
             {QStringLiteral("note"), p.note ? QVariant(QString::fromUtf8(p.note)) : QVariant()}});
        ++counts.counterparties;
    }
    for (const char* name : kPersons) {
        c.execute(QStringLiteral("insert into Person (name) values (:name)"),
                  {{QStringLiteral("name"), QString::fromUtf8(name)}});
        ++counts.persons;
    }
    return counts;
}

}  // namespace cli
