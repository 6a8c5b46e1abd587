#include "terms/nonlinearity_factory_extended.h"

#include "terms/dibi_dist_func.h"
#include "terms/dibi_full_dist_func.h"
#include "terms/sim_dist_interp.h"
#include "terms/sim_dist_interp_fvt.h"

NonLinearityFactoryExtended::NonLinearityFactoryExtended() {
    AddNonLinearityName("DIBIFUNC", 91);
    AddNonLinearityName("XDIBIFUNC", 92);
    AddNonLinearityName("SIMDISTINTRP", 93);
}

NonLinearityFactoryExtended::NonLinearityFactoryExtended(const NonLinearityFactoryExtended &other) =
    default;

NonLinearityFactoryExtended &
NonLinearityFactoryExtended::operator=(const NonLinearityFactoryExtended &other) = default;

NonLinearityFactoryExtended::~NonLinearityFactoryExtended() = default;

int NonLinearityFactoryExtended::Create(short id, INonLinearity **out) {
    switch (id) {
    case 91:
    case 92:
    case 93:
    case 94:
        break;
    default:
        return NonLinearityFactoryBase::Create(id, out);
    }
    if (!out) return 1;
    switch (id) {
    case 91:
        *out = new NonLinearityDiBiDistFunc();
        break;
    case 92:
        *out = new NonLinearityDiBiFullDistFunc();
        break;
    case 93:
        *out = new NonLinearitySimDistInterp();
        break;
    default:
        *out = new NonLinearitySimDistInterpFVT();
        break;
    }
    return 0;
}
