// Separation parameters of one product.
#include "config/tower_prod_params.h"

CTowerProdParams::CTowerProdParams(const char *prodName, double ecp, double ecpMin, double ecpMax,
                                   double siTop, double siBot, double ecpOffset)
    : m_ProdName(prodName ? prodName : ""), m_ECPValue(ecp), m_ECPMin(ecpMin), m_ECPMax(ecpMax),
      m_SITop(siTop), m_SIBot(siBot), m_ECPOffset(ecpOffset) {}

CTowerProdParams::~CTowerProdParams() = default;

int CTowerProdParams::StreamWrite(CSCDSerializeCtrl *) { SCD_NOT_BUILT; }
void CTowerProdParams::PopulateStructData(tTowerProdParamsStruct *) { SCD_NOT_BUILT; }
int CTowerProdParams::StreamRead(CSCDSerializeCtrl *, CTowerProdParams **) { SCD_NOT_BUILT; }
