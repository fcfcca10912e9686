/*
 * Defines the data model's shared globals that zqodata.h declares, each starting from the value
 * given here or its type's default.
 */
#include "model/zqodata.h"

OSMRootType OSMRoot;
bool Hold = false;
std::string PendingComment;
std::string DefaultValidMap;
Picture Img;
Picture Jpg;
ReadingsRec Readings;
bool InMem = false;
std::string CurrentSky = "Not Observed";
int32_t Avg = 0;
std::string CurrentExtraSky;
uint8_t ExtraSkyCount = 0;
double ManualPrecipitationPending = 0.0;
std::string FileName;
OSMStatsType MasterStats;
