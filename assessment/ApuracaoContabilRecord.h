// The assessment record (KORVA_FIS.APURACAO_CONTABIL) as the list window's
// dataset reads and writes it: the 125 stored columns and the two derived
// ones in list order, and the insert, change and delete statements.
//
// The three large-object columns (ECD_ARQUIVO_RTF, ECD_ARQUIVO_GERADO,
// ECF_ARQUIVO_GERADO) never appear here: the screens that own them write them
// with statements of their own, so a save of the record never touches a file.
#pragma once

#include <array>
#include <string_view>

#include "platform/db/SqlLines.h"

namespace apuracao::db {
class Dataset;
}

namespace apuracao::assessment {

inline constexpr std::size_t kStoredColumnCount = 125;

// The stored columns in list order (the derived DT_I and DT_F stand after CODIGO_PLANO_REFERENCIAL).
extern const std::array<std::string_view, kStoredColumnCount> kStoredColumns;

// Yes/no indicators read as "N" when null (list query and the copy of a new assessment).
extern const std::array<std::string_view, 20> kReadAsNWhenNull;

// The thirteen indicators whose null a change stores as "N".
extern const std::array<std::string_view, 13> kStoredAsNWhenNull;

inline constexpr std::string_view kSequence = "KORVA_FIS.SQ_APURACAO_CONTABIL";

// The list query: every column of the record for the company in parameter `empresa`, by identifier.
db::SqlLines listQuery();
db::SqlLines insertStatement();
db::SqlLines modifyStatement();
db::SqlLines deleteStatement();

// Gives the dataset the list query, the update statements and its key field.
void configureRecordDataset(db::Dataset& dataset);

}  // namespace apuracao::assessment
