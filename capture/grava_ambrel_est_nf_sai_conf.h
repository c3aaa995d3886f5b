#pragma once
#include <QtGlobal>

// Books the received quantities of queued requisition orders as stock entries of the destination
// branch (stock, movement and its link to the requisition item) and takes the orders off the
// queue, all orders of the run as one ERP unit of work.
bool GravaAmbrelEstNFSaiConf();
// The movement (EST_PROD_IMP) and its link to the requisition item; a refused insert raises.
bool GravaEntradaRequisicao(qint32 CdReq, qint32 CdFilialOrig, qint32 CdFilialDest, qint32 CdProd, double Qtde, qint32 CdImp,
                            qint32 CdUsu);
