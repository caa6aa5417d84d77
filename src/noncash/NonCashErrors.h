#pragma once

#include "platform/Exception.h"

namespace noncash {

// The exception classes of the non-cash trade. Creation failures carry "Ошибка создания интерфейса"
// or "Ошибка создания экземпляра <class>"; ENonCashError carries a refusal of the ledger itself (a
// transfer to a missing invoice, closing an unsettled invoice, a wrong sum).
TOVARIX_EXCEPTION(ENonCashError, Exception)
TOVARIX_EXCEPTION(EAccountsErr, Exception)
TOVARIX_EXCEPTION(EAccTextErr, Exception)
TOVARIX_EXCEPTION(EAccTxtListnrErr, Exception)
TOVARIX_EXCEPTION(EBuyerErr, Exception)
TOVARIX_EXCEPTION(ESellerErr, Exception)
TOVARIX_EXCEPTION(ESellerProvErr, Exception)
TOVARIX_EXCEPTION(EAccTxtMarkProv, Exception)
TOVARIX_EXCEPTION(ERawProducedErr, Exception)
TOVARIX_EXCEPTION(ERawVzvrtErr, Exception)
TOVARIX_EXCEPTION(EBznProducedErr, Exception)
TOVARIX_EXCEPTION(EVozvratErr, Exception)
TOVARIX_EXCEPTION(EPaymentErr, Exception)
TOVARIX_EXCEPTION(EDoverenErr, Exception)
TOVARIX_EXCEPTION(EDolgInErr, Exception)
TOVARIX_EXCEPTION(EDolgInCreateFieldsErr, EDolgInErr)
TOVARIX_EXCEPTION(EDolgOutErr, Exception)
TOVARIX_EXCEPTION(EBznDolgErr, Exception)
TOVARIX_EXCEPTION(EBznDolgListnrErr, Exception)
TOVARIX_EXCEPTION(EBznButtnsListnrErr, Exception)

}  // namespace noncash
