// Colours of controls: a named system colour (the renderer picks its shade
// from the desktop's palette) or a fixed RGB value.
#pragma once

#include <cstdint>

namespace apuracao::ui {

enum class SystemColor : std::uint8_t { None, Window, WindowText, Menu, ButtonFace, ScrollBar, Tooltip };

class Color {
 public:
  constexpr Color() = default;
  static constexpr Color system(SystemColor c) { return Color(c, 0); }
  static constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Color(SystemColor::None, (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b);
  }
  static constexpr Color window() { return system(SystemColor::Window); }
  static constexpr Color windowText() { return system(SystemColor::WindowText); }
  static constexpr Color menu() { return system(SystemColor::Menu); }
  static constexpr Color buttonFace() { return system(SystemColor::ButtonFace); }
  static constexpr Color scrollBar() { return system(SystemColor::ScrollBar); }
  static constexpr Color tooltip() { return system(SystemColor::Tooltip); }
  static constexpr Color white() { return rgb(255, 255, 255); }
  static constexpr Color black() { return rgb(0, 0, 0); }
  static constexpr Color red() { return rgb(255, 0, 0); }
  static constexpr Color blue() { return rgb(0, 0, 255); }

  [[nodiscard]] constexpr bool isSystem() const { return system_ != SystemColor::None; }
  [[nodiscard]] constexpr SystemColor systemColor() const { return system_; }
  [[nodiscard]] constexpr std::uint32_t rgbValue() const { return rgb_; }  // 0xRRGGBB when not a system colour

  friend constexpr bool operator==(const Color&, const Color&) = default;

 private:
  constexpr Color(SystemColor s, std::uint32_t rgb) : system_(s), rgb_(rgb) {}
  SystemColor system_ = SystemColor::Window;
  std::uint32_t rgb_ = 0;
};

}  // namespace apuracao::ui
