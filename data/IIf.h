// `IIf`: the second argument when the condition holds, else the third. Both
// arguments are evaluated by the caller, as with any function call.
#pragma once

namespace apuracao::data {

template <class T>
[[nodiscard]] constexpr T IIf(bool condition, T whenTrue, T whenFalse) {
  return condition ? whenTrue : whenFalse;
}

}  // namespace apuracao::data
