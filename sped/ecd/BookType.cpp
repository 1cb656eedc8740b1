/*
 * Holds the rules that tie a book-type code to the twelve book-nature boxes, plus the names
 * written for books and natures. acceptsNatures checks that a required box is checked.
 * allowsNatures rejects any checked box that natureAvailable rules out, and also boxes 11 and 12
 * checked together. Codes outside G, R, A, B and Z get no nature rule and an empty book name.
 */
#include "sped/ecd/BookType.h"

#include <algorithm>
#include <stdexcept>

namespace apuracao::sped::ecd {

bool BookType::acceptsNatures(const std::array<bool, 12>& boxes) const {
  switch (code) {
    case 'R':
    // The range begin() to begin() + 10 covers indices 0 to 9, that is boxes 1 to 10.
    case 'B': return std::any_of(boxes.begin(), boxes.begin() + 10, [](bool checked) { return checked; });
    case 'A':
    // Indices 10 and 11 are boxes 11 and 12.
    case 'Z': return boxes[10] || boxes[11];
    default: return true;
  }
}

std::optional<bool> BookType::natureAvailable(int box) const {
  switch (code) {
    case 'G': return false;
    case 'R':
    case 'B': return box <= 10;
    case 'A':
    case 'Z': return box >= 11;
    // allowsNatures compares the result with false, so a nullopt (an unknown code) never rejects a
    // box.
    default: return std::nullopt;
  }
}

bool BookType::allowsNatures(const std::array<bool, 12>& boxes) const {
  // This holds for every type, "G" included.
  if (boxes[10] && boxes[11]) return false;
  for (int box = 1; box <= 12; ++box)
    if (boxes[static_cast<std::size_t>(box - 1)] && natureAvailable(box) == false) return false;
  return true;
}

std::string_view BookType::bookName() const {
  switch (code) {
    case 'G': return "LIVRO DIÁRIO";
    case 'R': return "LIVRO DIÁRIO COM ESCRITURAÇÃO RESUMIDA";
    case 'A': return "LIVRO DIÁRIO AUXILIAR AO DIÁRIO COM ESCRITURAÇÃO RESUMIDA";
    case 'B': return "LIVRO BALANCETES DIÁRIOS E BALANÇO";
    case 'Z': return "RAZÃO AUXILIAR";
    default: return "";
  }
}

std::string_view natureName(int box) {
  static constexpr std::array<std::string_view, 12> kNames = {
      "DIARIO GERAL",
      "RAZAO",
      "DIARIO AUXILIAR DE BANCOS",
      "DIARIO AUXILIAR DE CLIENTES",
      "DIARIO AUXILIAR DE FORNECEDORES",
      "REGISTRO DE ENTRADAS",
      "REGISTRO DE SAIDAS",
      "REGISTRO DE APURACAO DE ICMS",
      "REGISTRO DE DUPLICATAS",
      "REGISTRO DE INVENTARIO",
      "DIARIO COM ESCRITURACAO RESUMIDA",
      "LIVRO BALANCETE DIARIO",
  };
  // Throws for boxes outside 1 to 12, so the index `box - 1` always stays within 0 to 11.
  if (box < 1 || box > 12) throw std::out_of_range("book nature box " + std::to_string(box));
  return kNames[static_cast<std::size_t>(box - 1)];
}

}  // namespace apuracao::sped::ecd
