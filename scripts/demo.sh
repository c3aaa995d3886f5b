#!/usr/bin/env bash
# Builds, creates fresh demo ERP and WMS databases with their INI file under build/demo/ and runs
# one consolidation on them through the scheduler ("Importar", then the timer's tick).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/scripts/compilar.sh"
demo="$raiz/build/demo"
rm -rf "$demo"
mkdir -p "$demo/Logs"
"$raiz/build/criar_bases" "$demo" --demo
# The program writes its daily log in Logs beside itself: run a copy from the demo folder.
cp "$raiz/build/vortelo" "$demo/vortelo"

contagens() {
  echo "== $1"
  for t in EST_WMS_ENT_PEND EST_WMS_ENT_RET EST_WMS_ENT_RET_PEND EST_PROD_WMS_HORARIO; do
    printf '  ERP %-22s %s\n' "$t" "$(sqlite3 "$demo/erp.db" "SELECT COUNT(*) FROM $t")"
  done
  for t in ENT_LEG PEDIDOE ENT_WMS_PEND; do
    printf '  WMS %-22s %s\n' "$t" "$(sqlite3 "$demo/wms.db" "SELECT COUNT(*) FROM $t")"
  done
  # Replenishment orders: the ERP's queue, the WMS's interface rows and its own orders.
  printf '  ERP %-22s %s\n' EST_WMS_SAI_PEND "$(sqlite3 "$demo/erp.db" "SELECT COUNT(*) FROM EST_WMS_SAI_PEND")"
  for t in SAIDA_LEG TBSAIDA TBSAIDAPRODUTO; do
    printf '  WMS %-22s %s\n' "$t" "$(sqlite3 "$demo/wms.db" "SELECT COUNT(*) FROM $t")"
  done
  # Separations captured from the WMS, and the weights the capture copies into the ERP's products.
  printf '  WMS %-22s %s\n' SAIDA_WMS_PEND "$(sqlite3 "$demo/wms.db" "SELECT COUNT(*) FROM SAIDA_WMS_PEND")"
  printf '  ERP %-22s %s\n' EST_WMS_SAI_RET "$(sqlite3 "$demo/erp.db" "SELECT COUNT(*) FROM EST_WMS_SAI_RET")"
  sqlite3 "$demo/erp.db" "SELECT '  ERP peso do produto ' || CD_PROD || ': ' || IFNULL(PESO_PROD_VD_LIQ, '-') || ' / ' || IFNULL(PESO_PROD_VD, '-')
                          FROM EST_PROD WHERE CD_EMP = 1 AND CD_PROD IN (1001, 1002) ORDER BY CD_PROD"
  # The product dictionary: the ERP's queue and what the WMS has.
  printf '  ERP %-22s %s\n' EST_PROD_CD_BARRA_WMS_ENVIO "$(sqlite3 "$demo/erp.db" "SELECT COUNT(*) FROM EST_PROD_CD_BARRA_WMS_ENVIO")"
  for t in TBPRODUTO TBFABRICANTE TBPRODUTOEAN; do
    printf '  WMS %-22s %s\n' "$t" "$(sqlite3 "$demo/wms.db" "SELECT COUNT(*) FROM $t")"
  done
  # Stock requests answered by the WMS, the adjustments they became and the requested products' stock.
  printf '  WMS %-22s %s\n' EstoqueIntegracao "$(sqlite3 "$demo/wms.db" "SELECT COUNT(*) FROM EstoqueIntegracao")"
  for t in EST_PROD_IMP EST_PROD_IMP_AJUSTE_WMS; do
    printf '  ERP %-22s %s\n' "$t" "$(sqlite3 "$demo/erp.db" "SELECT COUNT(*) FROM $t")"
  done
  # Pre-entries conferred and released, their check-in, and the requisition's stock entries.
  for t in EST_NF_ENT_PRE_ENTRADA_CPL_CONF EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA \
           EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP; do
    printf '  ERP %-22s %s\n' "$t" "$(sqlite3 "$demo/erp.db" "SELECT COUNT(*) FROM $t")"
  done
  # Stock of the adjusted product (1004) and of those the requisition posts (1001, 1003, 1004).
  sqlite3 "$demo/erp.db" "SELECT '  ERP QT_EST do produto ' || CD_PROD || ' na filial 1: ' || QT_EST
                          FROM EST_PROD_CPL WHERE CD_EMP = 1 AND CD_FILIAL = 1 AND CD_PROD IN (1001, 1002, 1003, 1004) ORDER BY CD_PROD"
  # Cancellations (inbound ones by APLIC, replenishment transfers by status) and packed volumes.
  sqlite3 "$demo/erp.db" "SELECT printf('  ERP %-22s %s', 'EST_WMS_ENT_EXCLUSAO APLIC ' || APLIC, COUNT(*)) FROM EST_WMS_ENT_EXCLUSAO GROUP BY APLIC"
  sqlite3 "$demo/erp.db" "SELECT printf('  ERP %-22s %s', 'EST_PROD_TRANSF STS ' || STS_TRANSF, COUNT(*)) FROM EST_PROD_TRANSF GROUP BY STS_TRANSF"
  for t in SAIDA_WMS_CANCELAMENTO_PEND SaidaPendente; do
    printf '  WMS %-22s %s\n' "$t" "$(sqlite3 "$demo/wms.db" "SELECT COUNT(*) FROM $t")"
  done
  for t in EST_WMS_SAI_VOLUME EST_WMS_SAI_VOLUME_IT; do
    printf '  ERP %-22s %s\n' "$t" "$(sqlite3 "$demo/erp.db" "SELECT COUNT(*) FROM $t")"
  done
}
contagens "Antes da consolidação"

# Without a display the offscreen platform draws the window.
plataforma=${QT_QPA_PLATFORM:-}
if [ -z "$plataforma" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  plataforma=offscreen
fi
captura="$demo/janela_principal.png"
if [ -n "$plataforma" ]; then export QT_QPA_PLATFORM="$plataforma"; fi
# After the main window, one picture per check screen the program knows, each opened as its button opens it.
telas=()
fotos_telas=()
while IFS= read -r nome; do
  [ -n "$nome" ] || continue
  case "$nome" in
    EST_END_DISP_CONS) foto="$demo/tela_enderecos.png" ;;
    # The inbound order, divergent orders and checkout screens, searched, under their own names.
    ESTOQUE_NOTA_ENTRADA | ESTOQUE_DIVERGENCIA_RESSUPRIMENTO | ESTOQUE_RESSUPRIMENTO_INTEGRADO) foto="$demo/${nome,,}.png" ;;
    EST_ESTOQUE) foto="$demo/tela_estoque.png" ;;
    *) foto="$demo/tela_$nome.png" ;;
  esac
  telas+=(--tela "$nome=$foto")
  fotos_telas+=("$foto")
done < <("$demo/vortelo" --lista-telas)
# The product search with the demo's products found, and the chooser for the PLU two products share.
telas+=(--tela "GLB_CONSULTA:%=$demo/consulta_produtos.png" --tela "CONS_REF_PROD:12=$demo/cons_ref_prod.png")
fotos_telas+=("$demo/consulta_produtos.png" "$demo/cons_ref_prod.png")
WINDIR="$demo" "$demo/vortelo" --importar --captura "$captura" --sair-apos 500 "${telas[@]}"

contagens "Depois da consolidação"
echo "== Pedidos no ENT_LEG (WMS)"
sqlite3 -header -column "$demo/wms.db" "SELECT PEDIDO, COD_PROD, LOTE, DESCRICAO, QUANTIDADE_C, DOCUMENTO, NM_CLI FROM ENT_LEG ORDER BY PEDIDO, COD_PROD"
echo "== Ressuprimentos no SAIDA_LEG (WMS)"
sqlite3 -header -column "$demo/wms.db" "SELECT PEDIDO, COD_PROD, QUANTIDADE, ROTA, NR_CLI, NM_CLI, CROSSDOCKING, DT_PEDIDO, EMBALAGEM FROM SAIDA_LEG ORDER BY PEDIDO, COD_PROD"
echo "== Retornos no EST_WMS_ENT_RET (ERP)"
sqlite3 -header -column "$demo/erp.db" "SELECT CD_PED_WMS, CD_IT, CD_PROD, LOTE, QT_PROD, QT_EMB FROM EST_WMS_ENT_RET ORDER BY CD_PED_WMS, CD_IT"
echo "== Conferência e liberação das pré-entradas (ERP)"
sqlite3 -header -column "$demo/erp.db" "SELECT CD_CTR_PRE_ENTRADA, CD_ITEM, CD_PROD, QT_IT_CONF, NR_LOTE FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF ORDER BY 1, 2"
sqlite3 -header -column "$demo/erp.db" "SELECT CD_CTR_PRE_ENTRADA, CD_USU, DT_CAD FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB ORDER BY 1"
sqlite3 -header -column "$demo/erp.db" "SELECT CD_CTR, CD_PROD, QT_IT_CHECK FROM EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL ORDER BY 1, 2"
echo "== Entradas por requisição no EST_PROD_IMP (ERP)"
sqlite3 -header -column "$demo/erp.db" "SELECT I.CD_FILIAL, I.CD_IMP, I.CD_PROD, I.QT_IMP, I.TP_IMP, I.HIST, V.CD_REQ FROM EST_PROD_IMP I
  JOIN EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP V ON V.CD_EMP = I.CD_EMP AND V.CD_FILIAL_DEST = I.CD_FILIAL AND V.CD_IMP = I.CD_IMP
  AND V.CD_PROD = I.CD_PROD ORDER BY I.CD_IMP, I.CD_PROD"
echo "== Separações no EST_WMS_SAI_RET (ERP)"
sqlite3 -header -column "$demo/erp.db" "SELECT CD_PED_WMS, CD_IT, CD_PROD, LOTE, QT_PROD, QT_VOLUME, DT_FABR, CD_USU FROM EST_WMS_SAI_RET ORDER BY CD_PED_WMS, CD_IT"
echo "== Volumes e lacres no EST_WMS_SAI_VOLUME e EST_WMS_SAI_VOLUME_IT (ERP)"
sqlite3 -header -column "$demo/erp.db" "SELECT V.CD_PED_WMS, V.NR_VOLUME, V.NR_LACRE, I.CD_IT, I.CD_PROD, I.LOTE, I.QT_PROD
  FROM EST_WMS_SAI_VOLUME V LEFT JOIN EST_WMS_SAI_VOLUME_IT I ON I.CD_PED_WMS = V.CD_PED_WMS AND I.NR_VOLUME = V.NR_VOLUME
  ORDER BY V.CD_PED_WMS, V.NR_VOLUME, I.CD_IT"
echo "== Códigos de barras no TBPRODUTOEAN (WMS)"
sqlite3 -header -column "$demo/wms.db" "SELECT E.CDEAN, E.CDPRODUTO, E.NMEAN, P.NMPRODUTO, F.NMFABRICANTE FROM TBPRODUTOEAN E
  LEFT JOIN TBPRODUTO P ON P.CDPRODUTO = E.CDPRODUTO LEFT JOIN TBFABRICANTE F ON F.CDFABRICANTE = P.CDFABRICANTE ORDER BY E.CDEAN"
echo "== Horários de consolidação (ERP)"
sqlite3 -header -column "$demo/erp.db" "SELECT * FROM EST_PROD_WMS_HORARIO"
echo "== Log de erros das etapas"
if ls "$demo"/Logs/*.log >/dev/null 2>&1; then cat "$demo"/Logs/*.log; else echo "  (nenhum erro registrado)"; fi

# The operator's tools, through their buttons, in a second start (no run under them): the order
# queued again, the replenishment released, the address file on drive c: (build/demo/ here).
ferramentas() {
  echo "== $1"
  printf '  ERP %-22s %s\n' EST_WMS_ENT_PEND "$(sqlite3 "$demo/erp.db" "SELECT COUNT(*) FROM EST_WMS_ENT_PEND")"
  sqlite3 "$demo/erp.db" "SELECT '  ERP ressuprimento ' || CD_FILIAL || '/' || CD_CTR || ': TP_TRANSF ' || IFNULL(TP_TRANSF, '-')
                          || ', DT_TRANSF ' || IFNULL(DT_TRANSF, '-') FROM EST_PROD_TRANSF WHERE CD_EMP = 1 ORDER BY CD_FILIAL, CD_CTR"
  printf '  WMS %-22s %s\n' ENDERECO "$(sqlite3 "$demo/wms.db" "SELECT COUNT(*) FROM ENDERECO")"
  if [ -f "$demo/InventEndereco.txt" ]; then
    printf '  %-26s %s linhas\n' InventEndereco.txt "$(wc -l < "$demo/InventEndereco.txt")"
  else
    printf '  %-26s %s\n' InventEndereco.txt "(não existe)"
  fi
}
ferramentas "Antes das ferramentas"
WINDIR="$demo" VORTELO_UNIDADE_C="$demo" "$demo/vortelo" --ferramentas "$demo"
ferramentas "Depois das ferramentas"
echo "== InventEndereco.txt (bytes)"
od -c "$demo/InventEndereco.txt" | head -20
fotos_ferramentas=(painel_retransmissao retransmissao_pergunta retransmissao_resultado painel_liberacao_ja_enviado
                   painel_liberacao_liberavel liberacao_pergunta liberacao_resultado exportacao_resultado)
for f in "${fotos_ferramentas[@]}"; do fotos_telas+=("$demo/$f.png"); done

for foto in "${fotos_telas[@]}"; do
  if [ -f "$foto" ]; then echo "Tela: $foto"; else echo "Tela não capturada: $foto" >&2; exit 1; fi
done
if [ -f "$captura" ]; then
  echo "Janela principal depois da consolidação: $captura"
else
  # A Vortelo already running for this user makes the second start end silently.
  echo "Janela principal não capturada (outro Vortelo aberto?)" >&2
  exit 1
fi
