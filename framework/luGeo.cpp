/*
 * Supplies the default message handler, which ignores the text it gets.
 */
#include "luGeo.h"

void luGeo::message(const char*) {}
