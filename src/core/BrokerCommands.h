#pragma once

#include <cstdint>

// The numbers of the broker's commands; the number is the only key a listener looks at.
namespace Broker {

enum : uint8_t {
    cmdPaymentNew = 1,
    cmdPaymentDelete = 2,
    cmdFocusPayments = 3,
    cmdInvoiceNew = 4,     // ints: buyer
    cmdInvoiceDelete = 5,  // ints: invoice
    cmdFocusInvoices = 6,
    cmdInvoiceClose = 7,  // ints: invoice
    cmdInvoiceClosed = 8,
    cmdInvoiceSetDate = 9,     // variants: invoice, value
    cmdInvoiceSetNumber = 10,  // variants: invoice, value
    cmdBindShipments = 11,     // ints: invoice, lines
    cmdBindReturns = 12,       // ints: invoice, lines
    cmdExecSQL = 13,           // SQL text
    cmdReloadBilledShipments = 14,
    cmdReloadUnbilledShipments = 15,
    cmdReloadUnbilledReturns = 16,
    cmdReloadBilledReturns = 17,
    cmdUnbindReturns = 18,      // ints
    cmdUnbindShipments = 19,    // ints
    cmdInvoiceRowChanged = 20,  // Boolean: closed flag
    cmdBuyerChanged = 21,
    cmdLineArticleChosen = 22,  // variants: article name
    cmdLineNew = 23,
    cmdLineDelete = 24,
    cmdLinesFromShipments = 25,  // ints
    cmdLinesClear = 26,
    cmdFocusLines = 27,
    cmdReloadLines = 28,
    cmdPrintInvoice = 29,  // variants
    cmdPrintBill = 30,     // variants
    cmdShowDebtors = 31,
    cmdPaymentsChanged = 32,
    cmdSalePosted = 33,
    cmdReturnPosted = 34,
    cmdTransferNew = 35,
    cmdFocusTransfers = 36,
    cmdTransferDelete = 37,
    cmdReloadIncomingTransfers = 38,
    cmdSelectBuyer = 39,  // variants: short name
    cmdShowNaklad = 40,   // ints: waybill number first
    cmdPereuchetAll = 41,
    cmdPereuchetSelected = 42,
};

}  // namespace Broker
