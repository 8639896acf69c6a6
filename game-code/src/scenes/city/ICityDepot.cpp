/*
 * Defines the one shared accessor through which callers reach the city view.
 */
#include "scenes/city/ICityDepot.h"

zant::core::singleton_ptr<ICityDepot> city_depot;
