/*
 * Empty bodies: a sequence handed to start is destroyed without running.
 */
#include "engine/SequenceScheduler.h"

namespace engine {

void SequenceScheduler::start(Component&, Sequence) {}
void SequenceScheduler::stopAll(const Component&) {}
void SequenceScheduler::resume(float, float) {}

}  // namespace engine
