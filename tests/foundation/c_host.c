/* A host written in plain C: compiles against the flat header and drives one unit model. */
#include <string.h>

#include "control/scd_flat.h"

/* Returns 0 when every step behaved, otherwise the number of the first step that did not. */
int scd_c_host_run(void) {
    enum { kEntry = 61 };
    static char keys[31 * kEntry], values[31 * kEntry];
    ISCDControl *h = NULL;
    const char *k, *v;
    int i, n, rc = 0;

    if (XSCDcreate(&h) != 0 || h == NULL) return 1;
    n = GetOptionTableCount(h);
    if (n != 31)
        rc = 2;
    else if (SetCrudeMdlPreference(h, "FLOWBASIS", "VOLUME") != 0)
        rc = 3;
    else if (SetCrudeMdlPreference(h, "FLOWBASIS", "volume") != -1)
        rc = 4;
    else if (GetOptionTableEntries(h, keys, values) != 0)
        rc = 5;
    else {
        rc = 6;
        for (i = 0, k = keys, v = values; i < n; ++i) {
            if (strcmp(k, "FLOWBASIS") == 0 && strcmp(v, "VOLUME") == 0) rc = 0;
            k += strlen(k) + 1;
            v += strlen(v) + 1;
        }
    }
    if (XSCDdestroy(h) != 0 && rc == 0) rc = 7;
    return rc;
}
