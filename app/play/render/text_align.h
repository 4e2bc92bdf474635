#pragma once

namespace play {

enum class TextAlign { Left, Center, Right };

}  // namespace play
