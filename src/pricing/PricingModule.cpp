/*
 * Binds action names in the shell's registry to the pricing actions. Each catalogue action is
 * wrapped by onCatalogue, which looks up the open catalogue through TModuleSeams when the action
 * fires rather than at registration. It does nothing while no catalogue is open. Registration also
 * stores ComputeOrder in TModuleSeams, so code holding the seam can start the order computation.
 */
#include "pricing/PricingModule.h"

#include "core/ICatalogue.h"
#include "core/ModuleSeams.h"
#include "db/DataMod.h"
#include "pricing/PricingActions.h"
#include "shared/shell/ActionRegistry.h"
#include "shared/shell/IShell.h"

namespace pricing {

namespace {

using Work = std::function<void(ICatalogue&)>;

// Runs the work on the open catalogue; nothing when it is closed.
shell::TActionRegistry::Handler onCatalogue(Work work) {
    // The work is moved into the handler, which owns it from then on.
    return [work = std::move(work)](shell::IShell&) {
        if (ICatalogue* c = TModuleSeams::instance().catalogue) work(*c);
    };
}

}  // namespace

void RegisterModule(shell::TActionRegistry& registry) {
    // Captures the registry by reference and is called only during this function. For example,
    // p=10 registers "actEdtPrcMin10" as a Price change of -10.
    auto price = [&registry](const QString& name, PriceKind kind, double percent) {
        registry.addHandler(
            name, onCatalogue([kind, percent](ICatalogue& c) { actions::ChangePrices(c, kind, percent); }));
    };
    // Registers selling price up and down, and purchase price down, for each of 5 to 25. Purchase
    // price up runs from 5 to 40 in steps of 5, which adds eight more handlers.
    for (int p : {5, 10, 15, 20, 25}) {
        price(QStringLiteral("actEdtPrcPlus%1").arg(p), PriceKind::Price, p);
        price(QStringLiteral("actEdtPrcMin%1").arg(p), PriceKind::Price, -p);
        price(QStringLiteral("actEdtZakMinus%1").arg(p), PriceKind::Purchase, -p);
    }
    for (int p = 5; p <= 40; p += 5) price(QStringLiteral("actEdtZakPlus%1").arg(p), PriceKind::Purchase, p);
    // Registers Markup handlers for twelve fixed percentages, each named after its value.
    for (int p : {20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 100})
        price(QStringLiteral("actPrcnt%1").arg(p), PriceKind::Markup, p);

    // Registers ZakazWeek1 to ZakazWeek4, one handler for each number of weeks.
    for (int w = 1; w <= 4; ++w)
        registry.addHandler(QStringLiteral("ZakazWeek%1").arg(w),
                            onCatalogue([w](ICatalogue& c) { actions::ComputeOrder(c, w); }));
    // Unlike the handlers, this seam gets the catalogue passed in rather than looking it up.
    TModuleSeams::instance().computeOrder = [](ICatalogue& c, int weeks) { actions::ComputeOrder(c, weeks); };
    registry.addHandler(QStringLiteral("ZakazInclude"),
                        onCatalogue([](ICatalogue& c) { actions::MarkForOrder(c, true); }));
    registry.addHandler(QStringLiteral("ZakazExclude"),
                        onCatalogue([](ICatalogue& c) { actions::MarkForOrder(c, false); }));
    registry.addHandler(QStringLiteral("ZakazReport"), onCatalogue(&actions::ZakazReport));
    registry.addHandler(QStringLiteral("ZakazRepExcel"), onCatalogue(&actions::SendListToSpreadsheet));
    registry.addHandler(QStringLiteral("PriceListAction"), onCatalogue(&actions::PriceList));
    registry.addHandler(QStringLiteral("PreviewCennic"), onCatalogue(&actions::PreviewCennic));
    registry.addHandler(QStringLiteral("EditCennic"), onCatalogue(&actions::EditCennic));
    // Tags of the waybill the waybill window shows.
    registry.addHandler(QStringLiteral("NakladCennic"), [](shell::IShell& shell) {
        // Works only while the "ShowLastNaklad" window is open and the shell has a data module.
        QWidget* window = shell.workingWindow(QStringLiteral("ShowLastNaklad"));
        db::TDataMod* data = shell.dataMod();
        if (!window || !data) return;
        actions::NakladCennic(window, *data);
    });
}

}  // namespace pricing
