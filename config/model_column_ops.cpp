// Columns, product cuts, pure-component products and cut properties of the model object.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::AddColumnDefinition(const char *, const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddColumnBottomFeedSource(const char *, const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddColumnBottomFeedBounds(const char *, double, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddColumnProductCut(const char *, const char *, const char *, double, double, double, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddColumnProductCut(const char *, const char *, const char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddColumnTopProductCut(const char *, const char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddColumnPureCompCut(const char *, const char *, const char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddProductCutProperty(const char *, const char *, const char *, double, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetPureComponent(const char *, bool) { SCD_NOT_BUILT; }
CColumnProdCut *CCrudeDistMdl::MakeAddProductCut(const char *, short, double, double, double, double) { SCD_NOT_BUILT; }
CColumnProdCut *CCrudeDistMdl::MakeAddProductCut(const char *, short) { SCD_NOT_BUILT; }
CColumnProdCut *CCrudeDistMdl::MakeAddProductCut(const char *, int, short) { SCD_NOT_BUILT; }
CColumnPureCompProd *CCrudeDistMdl::MakeAddPureCompProd(const char *, int, const char *, short, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddProductCutProperty(const char *, const char *, CProdCutEvalProperty **, const char *, double, double) { SCD_NOT_BUILT; }
