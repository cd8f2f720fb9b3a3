// The compiler's round trip over the Spanish-to-English file it has
// written: every one-word form of every verb entry, as --conjugate --tsv
// --all lists it, looked up as the verb key looks it up, must lead back to
// its verb (fui to ser and to ir).
#pragma once

#include "model.h"

namespace dictc {

// Reads SPANENG.DIC from directory through the store, looks every form
// up, appends the forms not found back to the verb report at reportPath
// and counts them in the fault report: "before", the forms whose verb the
// dictionary's own search (the lookup window's) does not give; "after",
// those the verb key's search does not lead back to their verb. False
// when the file cannot be read or the report written.
bool CheckVerbRoundTrip(const string& directory, const string& reportPath);

}  // namespace dictc
