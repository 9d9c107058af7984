#pragma once

namespace brivantor {

// State of an encoder runner.
enum class TEncoderStatus { esEncoding, esStopped, esDone };

} // namespace brivantor
