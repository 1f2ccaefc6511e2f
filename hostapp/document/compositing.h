// How art is laid onto what is drawn beneath it: the order of its fill, stroke and markers, the
// blend mode its drawing is composited with, and whether a group keeps the blending of its
// children among themselves (isolation).
#pragma once

#include <array>
#include <cstdint>

namespace rvhost {

enum class PaintLayer : uint8_t { Fill, Stroke, Markers };

// The order a path or a text paints its parts in, first (bottom-most) to last.
struct PaintOrder {
    std::array<PaintLayer, 3> layers = {PaintLayer::Fill, PaintLayer::Stroke, PaintLayer::Markers};
    bool normal() const { return *this == PaintOrder(); }
    // Whether `a` is painted before `b`.
    bool before(PaintLayer a, PaintLayer b) const {
        for (PaintLayer l : layers) {
            if (l == a)
                return true;
            if (l == b)
                return false;
        }
        return false;
    }
    bool operator==(const PaintOrder&) const = default;
};

// The blend modes of compositing (mix-blend-mode, and feBlend's modes, which a filter primitive
// keeps by these numbers): the separable ones, which mix each colour channel on its own, then the
// non-separable ones, which mix hue, saturation and luminosity.
enum class BlendMode : int32_t {
    Normal,
    Multiply,
    Screen,
    Darken,
    Lighten,
    Overlay,
    ColorDodge,
    ColorBurn,
    HardLight,
    SoftLight,
    Difference,
    Exclusion,
    Hue,
    Saturation,
    Color,
    Luminosity,
};
constexpr int kBlendModeCount = 16;

inline bool separable(BlendMode mode) {
    return mode < BlendMode::Hue;
}

} // namespace rvhost
