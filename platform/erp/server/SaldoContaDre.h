// PKG_CONTA_CONTABIL.SALDO_CONTA_DRE(p_data_inicial, p_data_final, p_codigo_empresa):
// the result balances of one closing period, left in the session's value lists
// for the income statement (J150) of the ECD.
//
// For every result account of the company (GRUPO_CONTAS 4, synthetic or
// analytic), summed over its descendants (the accounts whose classification
// begins with its own), over every branch:
//   start balance = debits − credits before p_data_inicial;
//   end balance   = start balance + debits − credits of the items dated from
//                   p_data_inicial to p_data_final, closing entries (ORIGEM 9)
//                   left out, so the period's result is read before it is closed.
// Adds one row per account to value list 21 (start) and one to value list 20
// (end): CARACTER = the trimmed classification, NUMERO = the signed balance,
// DATA = the closing date (DATA_BASE of each closing, not cancelled, of the
// company's fiscal-year configuration with exactly these dates; the final date
// when there is none). It neither empties the lists nor touches other keys.
//
// All its rows are added in one transaction of its own (committed at the end);
// called inside a caller's transaction, it adds them there and leaves the
// commit to the caller.
#pragma once

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp {

void registerSaldoContaDre(db::Connection& connection);

}  // namespace apuracao::erp
