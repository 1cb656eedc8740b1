// Ex_F_ApuracaoContabil: a modal opening only when the server's clock is
// within three hours of the local one; a modeless opening always, and kept.
#include <gtest/gtest.h>

#include <string>

#include "module/ServerTimeCheck.h"
#include "module/tests/ModuleFixture.h"
#include "platform/ui/User.h"

namespace apuracao::module::testing {
namespace {

// The server's noon; each case sets the local clock relative to it.
const db::DateTime kServer(db::Date(2024, 6, 10), 12, 0, 0);

class ListWindowOpening : public ModuleFixture {
 protected:
  void SetUp() override {
    module.DBSync(hostSession.handle());
    setServerClock(kServer);
  }
};

TEST_F(ListWindowOpening, ModalOpensWithinThreeHoursEitherWayAndWarnsBeyond) {
  struct Case {
    std::int64_t localMinusServer;  // seconds
    bool opens;
  };
  // -(3*3600+1) makes server minus local 10801 seconds, one over kMaxClockDifferenceSeconds, so
  // the check fails; exactly ±10800 passes.
  const Case cases[] = {{-3 * 3600, true}, {3 * 3600, true}, {0, true},
                        {-(3 * 3600 + 60), false}, {3 * 3600 + 60, false}, {-(3 * 3600 + 1), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.localMinusServer);
    // The module takes the local time from this injected clock.
    module.localClock = [&] { return kServer.addSeconds(c.localMinusServer); };
    const std::size_t modalsBefore = host.modalForms().size();
    const std::size_t messagesBefore = host.messages().size();
    ui::Ref<ui::Form> seen;
    if (c.opens) {
      // While the modal runs, the module's pointer is the shown form; Cancel ends it.
      host.onModal("TF_ApuracaoContabil", [&](ui::Form& form) {
        seen = &form;
        EXPECT_EQ(module.F_ApuracaoContabil(), &form);
        form.setModalResult(ui::ModalResult::Cancel);
      });
    } else {
      // Instead of the window comes a warning, which this scripted answer dismisses.
      host.answer(kClockWarning, ui::ModalResult::Ok);
    }

    module.Ex_F_ApuracaoContabil(true);

    EXPECT_EQ(host.modalForms().size(), modalsBefore + (c.opens ? 1 : 0));
    EXPECT_EQ(host.messages().size(), messagesBefore + (c.opens ? 0 : 1));
    if (!c.opens) {
      EXPECT_EQ(host.messages().back().icon, ui::MessageIcon::Warning);
    }
    // Whether or not the window was seen, the module's pointer and the Ref in seen are both
    // cleared once the modal path ends.
    EXPECT_EQ(module.F_ApuracaoContabil(), nullptr);  // freed, seen or not
    EXPECT_FALSE(seen);
    // Every scripted handler or answer was used.
    EXPECT_TRUE(host.unused().empty());
  }
}

TEST_F(ListWindowOpening, ModelessSkipsTheCheckAndEachCallKeepsANewWindow) {
  // Ten hours off would fail the modal check; modeless openings skip it.
  module.localClock = [] { return kServer.addSeconds(10 * 3600); };
  module.Ex_F_ApuracaoContabil(false);
  ui::Ref<ui::Form> first = module.F_ApuracaoContabil();
  module.Ex_F_ApuracaoContabil(false);
  ui::Ref<ui::Form> second = module.F_ApuracaoContabil();

  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  // Both windows were shown modelessly; the module's pointer names the latest one.
  EXPECT_EQ(host.shownForms(), (std::vector<std::string>{"TF_ApuracaoContabil", "TF_ApuracaoContabil"}));
  EXPECT_TRUE(host.messages().empty());

  ui::user::closeWindow(*first);  // closing only hides
  EXPECT_TRUE(first);
  EXPECT_FALSE(first->visible());

  module.LibExit();  // does not free the list windows either
  EXPECT_TRUE(first && second);
}

TEST_F(ListWindowOpening, AFailingWindowIsFreedAndReachesTheErrorDialog) {
  // The factory hands back a window with the list window's class name whose onShow throws.
  module.listWindowFactory = [](const ModuleObjects& objects) -> ui::Form& {
    auto& window = objects.application.create<ui::Form>("F_Falha", "TF_ApuracaoContabil");
    window.onShow = [](ui::Component&) { throw std::runtime_error("no such table: APURACAO_CONTABIL"); };
    return window;
  };
  module.localClock = [] { return kServer; };
  host.onModal("TF_Erro", [](ui::Form& form) { form.setModalResult(ui::ModalResult::Ok); });

  module.Ex_F_ApuracaoContabil(true);

  // The failure reached TF_Erro with its raw text, and the failing window was freed afterwards.
  EXPECT_EQ(module.F_Erro()->sMensagemTecnica, "no such table: APURACAO_CONTABIL");
  EXPECT_EQ(module.F_ApuracaoContabil(), nullptr);
  EXPECT_EQ(module.application().findComponent("F_Falha"), nullptr);
}

}  // namespace
}  // namespace apuracao::module::testing
