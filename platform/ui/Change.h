// What a component tells its observers when its state changes.
//
// A renderer mirrors the components by observing them: each change names the
// component and the aspect that changed, and the renderer reads the new state
// from the component itself. Changes bubble up the ownership chain, so one
// observer on a form (or on the application) sees every component it owns.
#pragma once

#include <cstdint>

namespace apuracao::ui {

class Component;

enum class Change : std::uint8_t {
  Created,     // the component joined its owner (sent once, after construction)
  Destroying,  // the component is about to be destroyed
  Name,
  Tag,
  Parent,
  Caption,
  Hint,
  Text,
  Enabled,
  Visible,
  ReadOnly,
  Color,
  TabStop,
  TabOrder,
  Focus,        // the form's focused control changed (source: the form)
  Checked,
  Items,        // list items, values, menu items or grid columns changed
  ItemIndex,
  Value,        // the typed value of a date edit or a look-up key
  ActivePage,
  ShortCut,
  EditMask,
  Layout,       // columns count, widths, heights: anything only a renderer cares about
  Data,         // the rows behind a data-bound control changed
  Row,          // the current row of a data-bound control moved
  Shown,        // a form was shown or hidden
  ModalEnded,   // a modal form's loop is over (its modal result is final)
  Active,       // a form was activated or deactivated
};

struct ChangeEvent {
  Component& source;
  Change what;
};

}  // namespace apuracao::ui
