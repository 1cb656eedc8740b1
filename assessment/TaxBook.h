// The two tax books of an assessment, LALUR (corporate income tax, IRPJ) and
// LACS (social contribution, CSLL), are built the same way; a `TaxBook` names
// what differs between them in the database. Windows of both books take one of
// the two descriptions below instead of being written twice.
#pragma once

#include <string_view>

namespace apuracao::assessment {

enum class TaxBookKind { Lalur, Lacs };

struct TaxBook {
  TaxBookKind kind;
  std::string_view name;     // "LALUR", "LACS"
  std::string_view tributo;  // TIPO_TRIBUTO of its part B accounts: "I", "C"

  // Part A: line catalogue and the values of each period (M300, M350).
  std::string_view partARecord;     // "M300", "M350"
  std::string_view catalogueTable;  // TIPO_LANCAMENTO_LALUR
  std::string_view catalogueKey;    // ID_TIPO_LANCAMENTO_LALUR
  std::string_view periodTable;     // APURACAO_LALUR
  std::string_view periodKey;       // ID_APURACAO_LALUR
  std::string_view periodProcedure;  // InserePeriodosLalur (package PKG_APURACAO_CONTABIL)

  // Part B entries of a part A line (M305, M355).
  std::string_view partBRecord;           // "M305", "M355"
  std::string_view partBEntriesTable;     // APURACAO_LALUR_LANC_PARTEB
  std::string_view partBEntriesKey;       // ID_APURACAO_LALUR_LANC_PARTEB
  std::string_view partBEntriesAccount;   // ID_APURACAO_LALUR_C_PARTEB
  std::string_view partBEntriesSequence;  // SQ_APURACAO_LALUR_LANC_PARTEB

  // Accounting accounts of a part A line (M310, M360) and their entries (M312, M362).
  std::string_view accountsRecord;    // "M310", "M360"
  std::string_view accountsTable;     // APURACAO_LALUR_CONTAS
  std::string_view accountsKey;       // ID_APURACAO_LALUR_CONTAS
  std::string_view accountsSequence;  // SQ_APURACAO_LALUR_CONTAS
  std::string_view entriesRecord;     // "M312", "M362"
  std::string_view entriesTable;      // APURACAO_LALUR_LANCAMENTOS
  std::string_view entriesKey;        // ID_APURACAO_LALUR_LANCAMENTOS
  std::string_view entriesSequence;   // SQ_APURACAO_LALUR_LANCAMENTOS
};

inline constexpr TaxBook lalurBook{
    .kind = TaxBookKind::Lalur,
    .name = "LALUR",
    .tributo = "I",
    .partARecord = "M300",
    .catalogueTable = "TIPO_LANCAMENTO_LALUR",
    .catalogueKey = "ID_TIPO_LANCAMENTO_LALUR",
    .periodTable = "APURACAO_LALUR",
    .periodKey = "ID_APURACAO_LALUR",
    .periodProcedure = "InserePeriodosLalur",
    .partBRecord = "M305",
    .partBEntriesTable = "APURACAO_LALUR_LANC_PARTEB",
    .partBEntriesKey = "ID_APURACAO_LALUR_LANC_PARTEB",
    .partBEntriesAccount = "ID_APURACAO_LALUR_C_PARTEB",
    .partBEntriesSequence = "SQ_APURACAO_LALUR_LANC_PARTEB",
    .accountsRecord = "M310",
    .accountsTable = "APURACAO_LALUR_CONTAS",
    .accountsKey = "ID_APURACAO_LALUR_CONTAS",
    .accountsSequence = "SQ_APURACAO_LALUR_CONTAS",
    .entriesRecord = "M312",
    .entriesTable = "APURACAO_LALUR_LANCAMENTOS",
    .entriesKey = "ID_APURACAO_LALUR_LANCAMENTOS",
    .entriesSequence = "SQ_APURACAO_LALUR_LANCAMENTOS",
};

inline constexpr TaxBook lacsBook{
    .kind = TaxBookKind::Lacs,
    .name = "LACS",
    .tributo = "C",
    .partARecord = "M350",
    .catalogueTable = "TIPO_LANCAMENTO_LACS",
    .catalogueKey = "ID_TIPO_LANCAMENTO_LACS",
    .periodTable = "APURACAO_LACS",
    .periodKey = "ID_APURACAO_LACS",
    .periodProcedure = "InserePeriodosLacs",
    .partBRecord = "M355",
    .partBEntriesTable = "APURACAO_LACS_LANC_PARTEB",
    .partBEntriesKey = "ID_APURACAO_LACS_LANC_PARTEB",
    .partBEntriesAccount = "ID_APURACAO_LACS_CONTAS_PARTEB",
    .partBEntriesSequence = "SQ_APURACAO_LACS_LANC_PARTEB",
    .accountsRecord = "M360",
    .accountsTable = "APURACAO_LACS_CONTAS",
    .accountsKey = "ID_APURACAO_LACS_CONTAS",
    .accountsSequence = "SQ_APURACAO_LACS_CONTAS",
    .entriesRecord = "M362",
    .entriesTable = "APURACAO_LACS_LANCAMENTOS",
    .entriesKey = "ID_APURACAO_LACS_LANCAMENTOS",
    .entriesSequence = "SQ_APURACAO_LACS_LANCAMENTOS",
};

}  // namespace apuracao::assessment
