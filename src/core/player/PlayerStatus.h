#pragma once

namespace brivantor {

// What the embedded player is doing. `psFontCache`: MPlayer builds its font cache before it can
// show anything; the player stays there until it is paused, stopped or ends.
enum class TPlayerStatus { psPlaying, psPaused, psStopped, psFontCache };

} // namespace brivantor
