// The ECD tests' small company (13 accounts, one branch, entries in January
// and February 2024, a closing on 29/02) with what its ECF reads besides: a
// referential mapping of the sales account, a dated cost centre and the
// assessment's signatories. The run writes into a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "sped/ecd/tests/EcdFixture.h"
#include "sped/ecf/EcfLayout.h"
#include "sped/ecf/EcfRun.h"

namespace apuracao::sped::ecf::testing {

using ecd::testing::readSpedLines;
using sped::testing::ScratchFolder;

inline constexpr const char* kEcfRows = R"sql(
INSERT INTO PLANO_CONTAS_REFERENCIAL (ID_PLANO_CONTAS_REFERENCIAL, CODIGO, DESCRICAO, TIPO, NIVEL, TABELA,
                                      CODIGO_PLANO_REFERENCIAL, COD_INSTITUICAO_RESPONSAVEL, DATA_INICIO_VALIDADE)
VALUES (999998, '3.01.01.01.01.01', 'Receita de vendas', 'A', 6, 'L300A', 99, '1', '2014-01-01');
INSERT INTO CONTA_CONTABIL_REFERENCIAL (CODIGO_CONTA_CONTABIL, ID_PLANO_CONTAS_REFERENCIAL) VALUES (10, 999998);
INSERT INTO OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, DATA_CRIACAO) VALUES (20, 'Vendas', '2023-06-01');
INSERT INTO OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, DATA_CRIACAO) VALUES (30, 'Futuro', '2025-01-01');
UPDATE EMPRESA SET NATUREZA_ESTABELECIMENTO = '2062', CNAE = '4751201', ENDERECO = 'Av. Paulista', NUMERO = '1000',
                   BAIRRO = 'Bela Vista', E_MAIL = 'fiscal@teste.com.br' WHERE CODIGO_EMPRESA = 1;
UPDATE APURACAO_CONTABIL SET ECF_CONTADOR_NOME = 'Carlos Contador', ECF_CONTADOR_CNPJ_CPF = '12345678909',
       ECF_CONTADOR_COD_QUALIF = 900, ECF_CONTADOR_CRC = 'SP123456', ECF_CONTADOR_EMAIL = 'c@teste.com.br',
       ECF_CONTADOR_FONE = '1133334444', ECF_IND_ALIQ_CSLL = '1', ECF_IND_QTE_SCP = 0 WHERE ID_APURACAO_CONTABIL = 1;
)sql";

class EcfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection.execute(ecd::testing::kFixtureRows);
    connection.execute(kEcfRows);
  }

  EcfParameters parameters() const {
    EcfParameters p;
    p.version = "0011";
    p.targetPath = (folder / "ECF.txt").string();
    p.company = 1;
    p.assessmentId = 1;
    return p;
  }

  // Runs layout 11 and returns the file's lines.
  std::vector<std::string> generate(const EcfParameters& p) {
    const EcfResult result = runEcf(connection, p, *findEcfLayout("0011"));
    return readSpedLines(result.file);
  }
  std::vector<std::string> generate() { return generate(parameters()); }

  void sql(const std::string& text) { connection.execute(text); }

  db::Connection connection = erp::testing::emptyErpDatabase();
  ScratchFolder folder;
};

}  // namespace apuracao::sped::ecf::testing
