// The configuration query interface.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::GetMicroCuts(double **, char ***, int **) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetColProdCutNames(char ***) { SCD_NOT_BUILT; }
int CCrudeDistMdl::PropertyTypeCount() { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetPropertyTypeNames(char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetPropertyTypeInfo(const char *, int &, int &, double &, double &, bool &,
                                       bool &) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::MicroCutSlateCount() { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetMicroCutSlateNames(char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetMicroCutSlateInfo(const char *, int &, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetMicroCutNamesInSlate(const char *, char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetMicroCutInfoInSlate(const char *, char *, double *, double *, bool *) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::GetMicroCutSlateSize(int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::CrudeTypeCount() { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeTypeNames(char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeTypeInfo(const char *, int &, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeTypePropertySet(const char *, char *, int *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeTypePropertyArray(const char *, const char *, double *) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::CrudeFeedCount() { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeFeedNames(char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeFeedInfo(const char *, char *, double &, double &, double &) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::GetCrudeFeedVarName(const char *, char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::CrudeMixerCount() { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeMixerNames(char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeMixerInfo(const char *, char *, int &, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeMixerFeedSourceInfo(const char *, char *, int *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeMixerPropertyNames(const char *, char *, int *, char *, double *,
                                              double *) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::GetCrudeMixerProductVarName(const char *, char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeMixerProdPropertyVarName(const char *, const char *, char *) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::CrudeColumnCount() { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeColumnNames(char *, char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeColumnInfo(const char *, char *, char *, int &, int &, int &, bool &) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::GetCrudeColFeedSrcInfo(const char *, char *, int &, double &, double &,
                                          double &) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::GetCrudeColProductNames(const char *, char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeColProductCutInfo(const char *, const char *, char *, bool &, int &) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::GetCrudeColProductCutParameters(const char *, const char *, double &, double &,
                                                   double &, double &, double &, double &, double &,
                                                   double &, double &, double &, double &,
                                                   double &) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::GetCrudeColPureCompNames(const char *, char *, char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeColumnPureCompInfo(const char *, const char *, char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeColProductCutPropertyNames(const char *, const char *, char *, int *,
                                                      char *, double *, double *) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::GetCrudeColFeedVarName(const char *, char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeColProdCutFlowVarName(const char *, const char *, char *) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::GetCrudeColProdCutPropVarName(const char *, const char *, const char *, char *) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::GetCrudeColPureCompFlowVarName(const char *, const char *, char *) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::GetAllColProductCutCount() { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetAllColPureCompCount() { SCD_NOT_BUILT; }
int CCrudeDistMdl::CrudeSplitterCount() { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeSplitterNames(char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeSplitterInfo(const char *, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeSplitterFeedSourceInfo(const char *, char *, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeSplitterProdStreamNames(const char *, char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeSplitterProdStreamInfo(const char *, const char *, char *, int &,
                                                  double &, double &, double &, double &, double &,
                                                  double &, bool &) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::GetECPSIVarsByCutName(const char *, ILPVariable **, ILPVariable **,
                                         ILPVariable **, ILPVariable **) {
    SCD_NOT_BUILT;
}
