/*
 * Reads an assessment's APURACAO_CONTABIL row into an EcfAssessment and decides two things from
 * its tax parameters. The first is whether the company keeps full books. The second is whether its
 * tax periods are quarters. Text columns are trimmed before they are stored.
 */
#include "sped/ecf/EcfAssessment.h"

#include <stdexcept>

#include "platform/db/Query.h"
#include "platform/db/Text.h"

namespace apuracao::sped::ecf {

bool EcfAssessment::keepsBooks() const {
  switch (taxationForm) {
    case 1:
    case 2:
    case 3:
    case 4: return true;
    case 5:
    case 7:
    case 8:
    // Forms 5, 7, 8 and 9 count as full bookkeeping only when TIP_ESC_PRE is "C". Any other form,
    // including 0 for a null column, does not.
    case 9: return presumedBookkeeping == "C";
    default: return false;
  }
}

// Assessment form "T" is always quarterly. Annual "A" is quarterly only with taxation form 2.
bool EcfAssessment::quarterly() const { return assessmentForm == "T" || (annual() && taxationForm == 2); }

EcfAssessment readEcfAssessment(db::Connection& connection, std::int64_t assessmentId) {
  db::Query query(connection,
                  "SELECT CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, ECF_FORMA_TRIBUTACAO, ECF_FORMA_APURACAO,"
                  "       ECF_MES_BAL_RED, ECF_FORMA_TRIB_PER, ECF_TIP_ESC_PRE, ECF_JUSTITICATIVA_DIFERENCA"
                  "  FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = :apuracao");
  query.setParam("apuracao", assessmentId);
  query.open();
  const std::string name = "Apuração contábil " + std::to_string(assessmentId);
  // Both checks run before any field is read, so an assessment without a row or a period never
  // reaches the caller.
  if (query.eof()) throw std::runtime_error(name + " não cadastrada!");
  if (query.field("DATA_INICIAL").isNull() || query.field("DATA_FINAL").isNull())
    throw std::runtime_error(name + " sem período (data inicial e final)!");
  const auto text = [&query](std::string_view column) {
    return std::string(db::trimmed(query.field(column).asText()));
  };
  EcfAssessment assessment;
  assessment.id = assessmentId;
  assessment.company = query.field("CODIGO_EMPRESA").asInt();
  assessment.initialDate = query.field("DATA_INICIAL").asDate();
  assessment.finalDate = query.field("DATA_FINAL").asDate();
  assessment.taxationForm = static_cast<int>(query.field("ECF_FORMA_TRIBUTACAO").asInt());
  assessment.assessmentForm = text("ECF_FORMA_APURACAO");
  // A null column leaves the optional empty. A blank value becomes an empty string, so the two
  // cases stay apart.
  if (!query.field("ECF_MES_BAL_RED").isNull()) assessment.reductionBalances = text("ECF_MES_BAL_RED");
  assessment.periodTaxation = text("ECF_FORMA_TRIB_PER");
  assessment.presumedBookkeeping = text("ECF_TIP_ESC_PRE");
  assessment.justification = text("ECF_JUSTITICATIVA_DIFERENCA");
  return assessment;
}

}  // namespace apuracao::sped::ecf
