#ifndef SELFCHECK_H
#define SELFCHECK_H

// The generator's check of its own images, through the engines' full image check and search core: every written
// word must come back by exact search (and by prefix search where the image allows one) with its candidate and
// parts of speech, and the rule image must give back the rows and classes it was written from.

#include "kjdcgenerator.h"

namespace kjdc {

// False with the first fault in *error.
bool selfCheckDictionaries(const GeneratedDictionaries &dictionaries, QString *error = nullptr);

} // namespace kjdc

#endif // SELFCHECK_H
