// The MC6809 instruction handlers, by family; setup_6809 stores them at their opcodes.
// Each is called with PC past its opcode and adds its own cycles to cl.
#pragma once

namespace ostra {

// Load, store and transfer (load_store.cpp)
void LDAi(), LDAd(), LDAe(), LDAx(), LDBi(), LDBd(), LDBe(), LDBx();
void LDDi(), LDDd(), LDDe(), LDDx(), LDXi(), LDXd(), LDXe(), LDXx();
void LDUi(), LDUd(), LDUe(), LDUx(), LDYi(), LDYd(), LDYe(), LDYx();
void LDSi(), LDSd(), LDSe(), LDSx();
void STAd(), STAe(), STAx(), STBd(), STBe(), STBx(), STDd(), STDe(), STDx();
void STXd(), STXe(), STXx(), STUd(), STUe(), STUx(), STYd(), STYe(), STYx();
void STSd(), STSe(), STSx();
void CLRA(), CLRB(), CLRd(), CLRe(), CLRx();
void LEAXx(), LEAYx(), LEASx(), LEAUx();
void EXG(), TFR(), PSHS(), PULS(), PSHU(), PULU();

// Logic, test and compare (logic.cpp)
void NEGAi(), NEGBi(), NEGd(), NEGe(), NEGx();
void COMAi(), COMBi(), COMd(), COMe(), COMx();
void DECA(), DECB(), DECd(), DECe(), DECx();
void INCA(), INCB(), INCd(), INCe(), INCx();
void TSTAi(), TSTBi(), TSTd(), TSTe(), TSTx();
void CMPAi(), CMPAd(), CMPAe(), CMPAx(), CMPBi(), CMPBd(), CMPBe(), CMPBx();
void ANDAi(), ANDAd(), ANDAe(), ANDAx(), ANDBi(), ANDBd(), ANDBe(), ANDBx();
void BITAi(), BITAd(), BITAe(), BITAx(), BITBi(), BITBd(), BITBe(), BITBx();
void EORAi(), EORAd(), EORAe(), EORAx(), EORBi(), EORBd(), EORBe(), EORBx();
void ORAi(), ORAd(), ORAe(), ORAx(), ORBi(), ORBd(), ORBe(), ORBx();
void CMPXi(), CMPXd(), CMPXe(), CMPXx(), CMPDi(), CMPDd(), CMPDe(), CMPDx();
void CMPYi(), CMPYd(), CMPYe(), CMPYx(), CMPUi(), CMPUd(), CMPUe(), CMPUx();
void CMPSi(), CMPSd(), CMPSe(), CMPSx();
void ORCCi(), ANDCCi();

// Arithmetic and shift (arithmetic.cpp)
void ABXi();
void ADDAi(), ADDAd(), ADDAe(), ADDAx(), ADDBi(), ADDBd(), ADDBe(), ADDBx();
void ADDDi(), ADDDd(), ADDDe(), ADDDx();
void ADCAi(), ADCAd(), ADCAe(), ADCAx(), ADCBi(), ADCBd(), ADCBe(), ADCBx();
void SUBAi(), SUBAd(), SUBAe(), SUBAx(), SUBBi(), SUBBd(), SUBBe(), SUBBx();
void SUBDi(), SUBDd(), SUBDe(), SUBDx();
void SBCAi(), SBCAd(), SBCAe(), SBCAx(), SBCBi(), SBCBd(), SBCBe(), SBCBx();
void MUL(), SEX(), DAA();
void ASLAi(), ASLBi(), ASLd(), ASLe(), ASLx();
void ASRAi(), ASRBi(), ASRd(), ASRe(), ASRx();
void LSRAi(), LSRBi(), LSRd(), LSRe(), LSRx();
void ROLAi(), ROLBi(), ROLd(), ROLe(), ROLx();
void RORAi(), RORBi(), RORd(), RORe(), RORx();

// Branches, subroutines and interrupts (branches.cpp); IRQ is declared in cpu.h.
void BRA(), BRN(), BHI(), BLS(), BCC(), BCS(), BNE(), BEQ();
void BVC(), BVS(), BPL(), BMI(), BGE(), BLT(), BGT(), BLE();
void LBRA(), LBRN(), LBHI(), LBLS(), LBCC(), LBCS(), LBNE(), LBEQ();
void LBVC(), LBVS(), LBPL(), LBMI(), LBGE(), LBLT(), LBGT(), LBLE();
void BSR(), LBSR(), JMPd(), JMPe(), JMPx(), JSRd(), JSRe(), JSRx();
void RTS(), NOP(), SWI(), SWI2(), SWI3(), RTI(), CWAI(), SYNC(), TRAP();

// The undefined opcodes, as the processor runs them, beside the instructions they resemble.
void NGCAi(), NGCBi(), NGCd(), NGCe(), NGCx();        // logic.cpp
void XDECA(), XDECB(), XDECd(), XDECe(), XDECx();
void XANDCCi(), X18();
void XCLRA(), XCLRB(), XSTAi(), XSTBi(), XSTXi(), XSTUi();  // load_store.cpp
void XADDDi(), XADDDd(), XADDDe(), XADDDx();           // arithmetic.cpp
void XADDUi(), XADDUd(), XADDUe(), XADDUx();
void XRES(), XSWI2(), XFIRQ(), HCF(), XNOP(), XLBRA(); // branches.cpp

}  // namespace ostra
