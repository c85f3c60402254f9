/*
 * Pairs a float percent with an int ball power, stored as given.
 */
#include "shooters/PercentAndBallPower.h"

PercentAndBallPower::PercentAndBallPower(float per, int nb) : percent(per), ballPower(nb) {}
