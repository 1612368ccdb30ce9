/*
 * Compares addresses, never contents, so a null argument gives false.
 */
#include "Object.h"

bool Object::equals(Object* o) {
    return o == this;
}
