// One tax book's tab on the "IRPJ e CSLL" page of the assessment detail
// window: its part B accounts (M010, on the window's shared account list) and
// its part A lines per period (M300 for LALUR, M350 for LACS) in four quarter
// pages, or one page "Anual" for an annual assessment. Built twice, from the
// description of its component names and captions and the book's `TaxBook`.
//
// Page entry: the book's period rows are created when its first list is empty
// (once: afterwards the list has rows). A line of kind "E" opens the line
// window on the line query; a changed value recomputes the totals of the
// whole period (annual) or of the quarter shown (quarterly).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "assessment/TF_Copiar_Parametrizacao.h"
#include "assessment/TF_DemonstracaoLucro_Detalhes.h"
#include "assessment/TaxBook.h"
#include "platform/db/Value.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DatasetComponent.h"

namespace apuracao::assessment {

class TF_ApuracaoContabilDetalhe;

// The component names and captions of one book's tab.
struct TaxBookPageNames {
  const char* bookPages;  // PGC_Lalur
  const char* m010Tab;
  const char* m010Caption;
  const char* partATab;
  const char* partACaption;
  const char* totalsPanel;
  const char* totalsButton;
  const char* waitLabel;
  const char* quarterPages;  // PGC_M300
  std::array<const char*, 4> quarterTabs;
  std::array<const char*, 4> grids;
  std::array<const char*, 4> lists;
  std::array<const char*, 4> sources;
  std::array<const char*, 4> buttonPanels;
  std::array<const char*, 4> modifyButtons;
  std::array<const char*, 4> copyButtons;
  std::array<const char*, 4> copyHints;
  const char* lineQuery;   // Q_AtualizaM300
  const char* lineSource;  // DS_AtualizaM300
  const char* lineWindow;  // F_Lalur_DemonstracaoLucro_Detalhes
  const char* copyWindow;  // F_Copiar_Parametrizacao_M300
  const char* m010Panel;
  const char* m010Grid;
  const char* m010Add;
  const char* m010Change;
  const char* m010Delete;
  const char* m010CodeCaption;  // first column of the account grid
  // LACS: a row whose hidden line nature is null keeps the font of the first quarter.
  bool nullNatureKeepsFont;
};

extern const TaxBookPageNames kLalurPageNames;
extern const TaxBookPageNames kLacsPageNames;

class TaxBookPage {
 public:
  // Creates the book's controls on `bookTab` of the detail window.
  TaxBookPage(TF_ApuracaoContabilDetalhe& form, ui::TabSheet& bookTab, const TaxBookPageNames& names,
              const TaxBook& book);
  TaxBookPage(const TaxBookPage&) = delete;
  TaxBookPage& operator=(const TaxBookPage&) = delete;

  struct Quarter {
    ui::TabSheet& page;
    ui::Panel& buttons;
    ui::Button& modify;
    ui::Button& copy;
    ui::DataGrid& grid;
    ui::DatasetComponent& list;
    ui::DataSource& source;
  };

  [[nodiscard]] const TaxBook& book() const { return book_; }
  [[nodiscard]] const TaxBookPageNames& names() const { return names_; }

  ui::TabSheet& bookTab;
  ui::PageControl& bookPages;
  ui::TabSheet& m010Tab;
  ui::TabSheet& partATab;
  // Part B accounts, on the detail window's Q_M010.
  ui::Panel& m010Buttons;
  ui::Button& addAccount;
  ui::Button& changeAccount;
  ui::Button& removeAccount;
  ui::DataGrid& accounts;
  // Part A.
  ui::Panel& totalsPanel;
  ui::Button& totalsButton;
  ui::Label& waitLabel;
  ui::PageControl& quarterPages;
  std::vector<Quarter> quarters;
  // One line of the book's period table with its catalogue line, edited by the line window.
  ui::DatasetComponent& lineQuery;
  ui::DataSource& lineSource;
  TF_DemonstracaoLucro_Detalhes& lineWindow;
  // Copies the period shown to another period (B_Copy1TClick / B_Copy1T_LacsClick, shared by the four quarters).
  TF_Copiar_Parametrizacao& copyWindow;

  // AbreTrimestresLalur / AbreTrimestresLacs.
  void AbreTrimestres();
  // The book's steps of a page change: accounts of its tax, the first list, the period rows when it is empty.
  void enter();
  // AlteraLinhaM300 / AlteraLinhaM350 with quarter `index`'s list.
  void AlteraLinha(std::size_t index);
  // AtualizaTotaisM300 / AtualizaTotaisM350: 0 the whole assessment, 1 the quarter shown, else nothing.
  void AtualizaTotais(int mode);
  void totalsButtonClick();
  void copyClick();
  // Modify buttons and totals after the lock or a move; account buttons after the account list changed.
  void enableLineActions();
  void enableAccountActions(bool hasAccounts);

 private:
  void setUpQuarter(Quarter& quarter, std::size_t index);
  void enableModify(std::size_t index);
  void reopenList(std::size_t index, const db::Value& start, const db::Value& end);
  [[nodiscard]] bool modifiable(std::size_t index) const;

  TF_ApuracaoContabilDetalhe& form_;
  const TaxBookPageNames& names_;
  const TaxBook& book_;
};

}  // namespace apuracao::assessment
