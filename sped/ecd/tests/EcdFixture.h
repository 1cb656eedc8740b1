// A small company for the ECD tests: 13 accounts over three levels, one
// branch (code 2), an opening balance in 2023, four entries in January and
// February 2024 (one a closing entry), a fiscal year with its closing, and an
// assessment of the two months. The run writes into a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "sped/Windows1252.h"
#include "sped/ecd/EcdRun.h"
#include "sped/tests/SpedTestFiles.h"

namespace apuracao::sped::ecd::testing {

// Runs once per test on an empty database. A 1000 opening in 2023 moves Caixa against
// Fornecedores. A 150,50 sale follows in January. In February, 200 goes from Caixa to Bancos on
// branch 5, 300,25 is paid from Bancos to Fornecedores, and the origin-9 entry moves Vendas into
// Lucros Acumulados. Bancos is created in 2025, after the period. Only Caixa has a referential
// account. History 2 has ENVIA_NUM_LANC_ECD set, and the 2-3 branch codes go through FILIAL 5.
inline constexpr const char* kFixtureRows = R"sql(
INSERT INTO CEP (CEP, LOGRADOURO, CODIGO_CIDADE) VALUES ('01310-100', 'Av. Paulista', 3550308);
INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, INSCRICAO_ESTADUAL, UF, CEP, CIDADE, NUMERO_REGISTRO,
                     DATA_REGISTRO, FORMA_ESCRITURACAO_SPED)
VALUES (1, 'Empresa Teste Ltda', '12.345.678/0001-95', '123.456.789', 'SP', '01310-100', 'São Paulo', '35212345678',
        '2010-05-10', 'G');
INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, INSCRICAO_ESTADUAL, UF)
VALUES (2, 'Empresa Teste Filial', '12.345.678/0002-76', '987.654.321', 'SP');
INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (3, 'Coligada sem filiais', 'SP');
INSERT INTO FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, CODIGO_FILIAL, COLIGADA, ATIVO)
VALUES (5, 1, 2, 2, 0, 1);

INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO, SEQUENCIAL_PAI,
                            GRUPO_CONTAS, DATA_CRIACAO) VALUES
  (1, 1, 1, '1', 'Ativo', NULL, 1, NULL),
  (2, 1, 2, '1.1', 'Circulante', 1, 1, NULL),
  (3, 1, 3, '1.1.01', 'Caixa', 2, 1, '2020-01-01'),
  (4, 1, 4, '1.1.02', 'Bancos', 2, 1, '2025-01-01'),
  (5, 1, 5, '2', 'Passivo', NULL, 2, NULL),
  (6, 1, 6, '2.1', 'Circulante', 5, 2, NULL),
  (7, 1, 7, '2.1.01', 'Fornecedores', 6, 2, NULL),
  (11, 1, 11, '3', 'Patrimônio Líquido', NULL, 3, NULL),
  (12, 1, 12, '3.1', 'Lucros', 11, 3, NULL),
  (13, 1, 13, '3.1.01', 'Lucros Acumulados', 12, 3, NULL),
  (8, 1, 8, '4', 'Resultado', NULL, 4, NULL),
  (9, 1, 9, '4.1', 'Receitas', 8, 4, NULL),
  (10, 1, 10, '4.1.01', 'Vendas', 9, 4, NULL);

INSERT INTO PLANO_CONTAS_REFERENCIAL (ID_PLANO_CONTAS_REFERENCIAL, CODIGO, DESCRICAO, TIPO, NIVEL, TABELA,
                                      CODIGO_PLANO_REFERENCIAL, COD_INSTITUICAO_RESPONSAVEL, DATA_INICIO_VALIDADE)
VALUES (999999, '1.01.01.01.01', 'Caixa', 'A', 5, 'L100A', 99, '1', '2014-01-01');
INSERT INTO CONTA_CONTABIL_REFERENCIAL (CODIGO_CONTA_CONTABIL, ID_PLANO_CONTAS_REFERENCIAL) VALUES (3, 999999);

INSERT INTO HISTORICO (ID_HISTORICO, CODIGO_HISTORICO, DESCRICAO, ENVIA_NUM_LANC_ECD) VALUES
  (1, 10, 'Venda', 0), (2, 20, 'Transferência', 1);
INSERT INTO OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (10, 'Administrativo');
INSERT INTO CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, CODIGO_EMPRESA, DATA_INICIO, DATA_FINAL, CONTADOR_NOME)
VALUES (1, 1, '2024-01-01', '2024-12-31', 'Contador do Ano');
INSERT INTO ENCERRAMENTO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, DATA_BASE) VALUES (1, '2024-02-29');

INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ORIGEM, ID_HISTORICO, DOCUMENTO,
                                 COMPLEMENTO) VALUES
  (1, 1, '2023-12-15', 1, 1, 'SI', NULL),
  (2, 1, '2024-01-10', 1, 1, 'NF1', NULL),
  (3, 1, '2024-02-05', 1, 2, 'TR-1', 'Entre <contas>'),
  (4, 1, '2024-02-20', 1, 1, 'NF2', NULL),
  (5, 1, '2024-02-29', 9, NULL, NULL, NULL);
INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, ID_FILIAL,
                                      TIPO, VALOR, CODIGO_OBJETO_CUSTO, COMPLEMENTO) VALUES
  (1, 1, 3, 0, 'D', 1000.00, NULL, NULL),
  (2, 1, 7, 0, 'C', 1000.00, NULL, NULL),
  (3, 2, 3, NULL, 'D', 150.50, 10, NULL),
  (4, 2, 10, NULL, 'C', 150.50, NULL, NULL),
  (5, 3, 4, 5, 'D', 200.00, NULL, 'banco'),
  (6, 3, 3, 5, 'C', 200.00, NULL, NULL),
  (7, 4, 7, 0, 'D', 300.25, NULL, NULL),
  (8, 4, 4, 0, 'C', 300.25, NULL, NULL),
  (9, 5, 10, 0, 'D', 150.50, NULL, NULL),
  (10, 5, 13, 0, 'C', 150.50, NULL, NULL);

INSERT INTO APURACAO_CONTABIL (ID_APURACAO_CONTABIL, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, DATA_FECHAMENTO,
                               USUARIO_FECHAMENTO) VALUES (1, 1, '2024-01-01', '2024-02-29', '2024-03-10', 'KORVA');
)sql";

using apuracao::sped::testing::ScratchFolder;

// The lines of a SPED file, decoded to UTF-8; every line must end with CR LF.
inline std::vector<std::string> readSpedLines(const std::filesystem::path& path) {
  // Binary mode keeps CR LF as written, so the split below sees the real line ends.
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Decoding happens before the split, which is what lets callers compare against UTF-8 literals.
  const std::string text = fromWindows1252(bytes);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // An empty or missing file yields no lines, because the loop never starts.
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    // A trailing fragment without CR LF is reported as a failure and dropped, while the complete
    // lines before it are still returned.
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line without CR LF: " << text.substr(start);
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // Skips the two bytes of CR LF, so the next line starts right after them.
    start = end + 2;
  }
  return lines;
}

// The run of the small company's assessment into `target`, both branches, the clock at its closing.
inline EcdParameters fixtureParameters(const std::filesystem::path& target) {
  EcdParameters p;
  p.company = 1;
  // Branch lines "0" and "2" cover the company itself and the branch with code 2.
  p.branchLines = {"0", "2"};
  p.initialDate = db::Date(2024, 1, 1);
  p.finalDate = db::Date(2024, 2, 29);
  p.orderNumber = "001";
  p.targetPath = target.string();
  p.assessmentId = 1;
  // The clock is fixed at the assessment's closing date, 2024-03-10, at 14:05, so anything the run
  // takes from the current time repeats across runs.
  p.localClock = [] { return db::DateTime(db::Date(2024, 3, 10), 14, 5, 0); };
  return p;
}

// Base fixture: each test gets a new empty ERP database filled with kFixtureRows and its own
// scratch folder for the output.
class EcdTest : public ::testing::Test {
 protected:
  // The members are initialised before SetUp runs, so the connection already exists here.
  void SetUp() override { connection.execute(kFixtureRows); }

  // Every test run writes to ECD.txt in its own scratch folder.
  EcdParameters parameters() const { return fixtureParameters(folder / "ECD.txt"); }

  // Always uses layout 9.00. Other layouts go through runEcd with their own ecdLayout.
  EcdResult run(const EcdParameters& p) { return runEcd(connection, p, ecdLayout("9.00")); }

  // Runs and expects a finished file; returns its lines.
  std::vector<std::string> generate(const EcdParameters& p) {
    // The checks are soft, so a failed run still returns whatever lines the file has.
    const EcdResult result = run(p);
    EXPECT_EQ(result.outcome, EcdOutcome::Completed) << result.error << result.message.text;
    EXPECT_TRUE(result.countsFilledIn);
    return readSpedLines(result.file);
  }

  // The numbers of a value list, in ascending order.
  std::vector<std::int64_t> valueList(std::int64_t key) {
    // The ORDER BY gives the ascending order, so callers can compare the result against a sorted
    // list.
    db::Query query(connection, "SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :k ORDER BY 1");
    query.setParam("k", key);
    std::vector<std::int64_t> values;
    // One value per row, read as an integer from the first column.
    for (query.open(); !query.eof(); query.next()) values.push_back(query.field(0).asInt());
    return values;
  }

  void sql(const std::string& text) { connection.execute(text); }

  // Each fixture instance gets its own empty database, so data inserted by one test is not seen by
  // another.
  db::Connection connection = erp::testing::emptyErpDatabase();
  ScratchFolder folder;
};

}  // namespace apuracao::sped::ecd::testing
