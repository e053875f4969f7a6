// SysML v2 textual notation: lexer and parser rules of the SysML converter.
//
// The parser rules stand in rule-index order: the generated parser numbers its
// rules, context classes and visit operations after their place in this file,
// and the lexer numbers the literal tokens after their first occurrence in the
// parser rules.  Keep both orders when editing.
//
// The lexer, the parser and the visitor are generated at build time (visitor
// on, listener off); the generated files are not kept in the repository.

grammar SysML;

// Rule contexts come from an arena of the parser instead of the runtime's
// tracker (see SysMLContextArena.h); this member hides the tracker inside the
// generated rule functions.  The build has accept() cast its visitor with
// ombsysml::visitorCast (SysMLVisitorCast.h) and the typed child accessors
// pick their children with ombsysml::ruleChild (SysMLContextChildren.h).
@parser::postinclude {
#include "SysMLContextArena.h"
#include "SysMLContextChildren.h"
#include "SysMLVisitorCast.h"
}
@parser::members {
  ombsysml::ContextArena _tracker;

  // The static tables are built when the program loads: nothing is left to
  // build here.
  static void initialize() {}
  // The serialized network the parser was built from (the runtime's default
  // throws).
  const std::vector<uint16_t> getSerializedATN() const override { return _serializedATN; }
}
@lexer::members {
  // The static tables are built when the program loads: nothing is left to
  // build here.
  static void initialize() {}
}

// The whole input is one namespace: a token that cannot begin a package
// element is a syntax error, and recovery goes on with the rest.
ruleRootNamespace
    : rulePackageBodyElement* EOF
    ;

ruleIdentification
    : '<' ruleName '>' ruleName? | ruleName
    ;

ruleRelationshipBody
    : ';' | '{' ruleOwnedAnnotation* '}'
    ;

ruleDependency
    : rulePrefixMetadataAnnotation* 'dependency' (ruleIdentification? 'from')? ruleQualifiedName (',' ruleQualifiedName)* 'to' ruleQualifiedName (',' ruleQualifiedName)* ruleRelationshipBody
    ;

ruleAnnotation
    : ruleQualifiedName
    ;

ruleOwnedAnnotation
    : ruleAnnotatingElement
    ;

ruleAnnotatingMember
    : ruleAnnotatingElement
    ;

ruleAnnotatingElement
    : ruleComment | ruleDocumentation | ruleTextualRepresentation | ruleMetadataUsage
    ;

ruleComment
    : ('comment' ruleIdentification? ('about' ruleAnnotation (',' ruleAnnotation)*)?)? RULE_REGULAR_COMMENT
    ;

ruleDocumentation
    : 'doc' ruleIdentification? RULE_REGULAR_COMMENT
    ;

ruleTextualRepresentation
    : ('rep' ruleIdentification?)? 'language' RULE_STRING_VALUE RULE_REGULAR_COMMENT
    ;

ruleMetadataKeyword
    : 'metadata'
    ;

ruleMetadataDefKeyword
    : ruleMetadataKeyword 'def'
    ;

ruleMetadataUsageKeyword
    : ruleMetadataKeyword | '@'
    ;

ruleMetadataDefinition
    : 'abstract'? ruleMetadataDefKeyword ruleDefinition
    ;

rulePrefixMetadataAnnotation
    : '#' rulePrefixMetadataUsage
    ;

rulePrefixMetadataMember
    : '#' rulePrefixMetadataUsage
    ;

rulePrefixMetadataUsage
    : ruleMetadataTyping
    ;

ruleMetadataUsage
    : ruleMetadataUsageKeyword ruleMetadataUsageDeclaration ('about' ruleAnnotation (',' ruleAnnotation)*)? ruleMetadataBody
    ;

ruleMetadataUsageDeclaration
    : (ruleIdentification? ruleDefinedByKeyword)? ruleMetadataTyping
    ;

ruleMetadataTyping
    : ruleQualifiedName
    ;

ruleMetadataBody
    : ';' | '{' (ruleDefinitionMember | ruleMetadataBodyUsageMember | ruleAliasMember | ruleImport)* '}'
    ;

ruleMetadataBodyUsageMember
    : ruleMetadataBodyUsage
    ;

ruleMetadataBodyUsage
    : 'ref'? (':>>' | 'redefines')? ruleOwnedRedefinition ruleFeatureSpecializationPart? ruleValuePart? ruleMetadataBody
    ;

rulePackage
    : rulePrefixMetadataMember* rulePackageDeclaration rulePackageBody
    ;

ruleLibraryPackage
    : 'standard'? 'library' rulePrefixMetadataMember* rulePackageDeclaration rulePackageBody
    ;

rulePackageDeclaration
    : 'package' ruleIdentification?
    ;

rulePackageBody
    : ';' | '{' (rulePackageMember | ruleElementFilterMember | ruleAliasMember | ruleImport)* '}'
    ;

rulePackageBodyElement
    : rulePackageMember | ruleElementFilterMember | ruleAliasMember | ruleImport
    ;

ruleMemberPrefix
    : ruleVisibilityIndicator?
    ;

rulePackageMember
    : ruleMemberPrefix (ruleDefinitionElement | ruleUsageElement)
    ;

ruleElementFilterMember
    : ruleMemberPrefix 'filter' ruleOwnedExpression ';'
    ;

ruleAliasMember
    : ruleMemberPrefix 'alias' ('<' ruleName '>')? ruleName? 'for' ruleQualifiedName ruleRelationshipBody
    ;

ruleImportPrefix
    : ruleVisibilityIndicator? 'import' 'all'?
    ;

ruleImport
    : (ruleMembershipImport | ruleNamespaceImport) ruleRelationshipBody
    ;

ruleMembershipImport
    : ruleImportPrefix ruleImportedMembership
    ;

ruleImportedMembership
    : ruleQualifiedName ('::' '**')?
    ;

ruleNamespaceImport
    : ruleImportPrefix (ruleImportedNamespace | ruleFilterPackage)
    ;

ruleImportedNamespace
    : ruleQualifiedName '::' '*' ('::' '**')?
    ;

ruleFilterPackage
    : ruleFilterPackageImport ruleFilterPackageMember+
    ;

ruleFilterPackageImport
    : ruleFilterPackageMembershipImport | ruleFilterPackageNamespaceImport
    ;

ruleFilterPackageMembershipImport
    : ruleImportedMembership
    ;

ruleFilterPackageNamespaceImport
    : ruleImportedNamespace
    ;

ruleFilterPackageMember
    : ruleFilterPackageMemberVisibility ruleOwnedExpression ']'
    ;

ruleDefinitionElement
    : rulePackage | ruleLibraryPackage | ruleAnnotatingElement | ruleDependency | ruleAttributeDefinition | ruleEnumerationDefinition | ruleOccurrenceDefinition | ruleIndividualDefinition | ruleItemDefinition | ruleMetadataDefinition | rulePartDefinition | ruleConnectionDefinition | ruleFlowConnectionDefinition | ruleInterfaceDefinition | ruleAllocationDefinition | rulePortDefinition | ruleActionDefinition | ruleCalculationDefinition | ruleStateDefinition | ruleConstraintDefinition | ruleRequirementDefinition | ruleConcernDefinition | ruleCaseDefinition | ruleAnalysisCaseDefinition | ruleVerificationCaseDefinition | ruleUseCaseDefinition | ruleViewDefinition | ruleViewpointDefinition | ruleRenderingDefinition | ruleExtendedDefinition
    ;

ruleUsageElement
    : ruleNonOccurrenceUsageElement | ruleOccurrenceUsageElement
    ;

ruleSubclassificationPart
    : ruleSpecializesKeyword ruleOwnedSubclassification (',' ruleOwnedSubclassification)*
    ;

ruleSpecializesKeyword
    : (':>' | 'specializes')
    ;

ruleOwnedSubclassification
    : ruleQualifiedName
    ;

ruleFeatureDeclaration
    : ruleIdentification ruleFeatureSpecializationPart? | ruleFeatureSpecializationPart
    ;

ruleFeatureSpecializationPart
    : ruleFeatureSpecialization+ ruleMultiplicityPart? ruleFeatureSpecialization* | ruleMultiplicityPart ruleFeatureSpecialization*
    ;

ruleMultiplicityPart
    : ruleOwnedMultiplicity | ruleOwnedMultiplicity? ('ordered' 'nonunique'? | 'nonunique' 'ordered'?)
    ;

ruleFeatureSpecialization
    : ruleTypings | ruleSubsettings | ruleReferences | ruleRedefinitions
    ;

ruleTypings
    : ruleTypedBy (',' ruleFeatureTyping)*
    ;

ruleTypedBy
    : ruleDefinedByKeyword ruleFeatureTyping
    ;

ruleDefinedByKeyword
    : ':' | 'defined' 'by'
    ;

ruleSubsettings
    : ruleSubsets (',' ruleOwnedSubsetting)*
    ;

ruleSubsets
    : ruleSubsetsKeyword ruleOwnedSubsetting
    ;

ruleSubsetsKeyword
    : (':>' | 'subsets')
    ;

ruleReferences
    : ruleReferencesKeyword ruleOwnedReferenceSubsetting
    ;

ruleReferencesKeyword
    : ('::>' | 'references')
    ;

ruleRedefinitions
    : ruleRedefines (',' ruleOwnedRedefinition)*
    ;

ruleRedefines
    : ruleRedefinesKeyword ruleOwnedRedefinition
    ;

ruleRedefinesKeyword
    : (':>>' | 'redefines')
    ;

ruleFeatureTyping
    : ruleOwnedFeatureTyping | ruleConjugatedPortTyping
    ;

ruleOwnedSubsetting
    : ruleQualifiedName | ruleOwnedFeatureChain
    ;

ruleOwnedReferenceSubsetting
    : ruleQualifiedName | ruleOwnedFeatureChain
    ;

ruleOwnedRedefinition
    : ruleQualifiedName | ruleOwnedFeatureChain
    ;

ruleOwnedMultiplicity
    : ruleMultiplicityRange
    ;

ruleMultiplicityRange
    : '[' ruleMultiplicityExpressionMember ('..' ruleMultiplicityExpressionMember)? ']'
    ;

ruleMultiplicityExpressionMember
    : ruleLiteralExpression | ruleFeatureReferenceExpression
    ;

ruleBasicDefinitionPrefix
    : ('abstract' | 'variation')
    ;

ruleDefinitionExtensionKeyword
    : rulePrefixMetadataMember
    ;

ruleDefinitionPrefix
    : ruleBasicDefinitionPrefix? ruleDefinitionExtensionKeyword*
    ;

ruleDefinition
    : ruleDefinitionDeclaration ruleDefinitionBody
    ;

ruleDefinitionDeclaration
    : ruleIdentification? ruleSubclassificationPart?
    ;

ruleDefinitionBody
    : ';' | '{' ruleDefinitionBodyItem* '}'
    ;

ruleDefinitionBodyItem
    : ruleDefinitionMember | ruleVariantUsageMember | ruleNonOccurrenceUsageMember | ruleEmptySuccessionMember? ruleOccurrenceUsageMember | ruleAliasMember | ruleImport
    ;

ruleDefinitionMember
    : ruleMemberPrefix ruleDefinitionElement
    ;

ruleVariantUsageMember
    : ruleMemberPrefix 'variant' ruleVariantUsageElement
    ;

ruleNonOccurrenceUsageMember
    : ruleMemberPrefix ruleNonOccurrenceUsageElement
    ;

ruleOccurrenceUsageMember
    : ruleMemberPrefix ruleOccurrenceUsageElement
    ;

ruleStructureUsageMember
    : ruleMemberPrefix ruleStructureUsageElement
    ;

ruleBehaviorUsageMember
    : ruleMemberPrefix ruleBehaviorUsageElement
    ;

ruleRefPrefix
    : ruleFeatureDirection? ('abstract' | 'variation')? 'readonly'? 'derived'? 'end'?
    ;

ruleBasicUsagePrefix
    : ruleRefPrefix 'ref'?
    ;

ruleUsageExtensionKeyword
    : rulePrefixMetadataMember
    ;

ruleUsagePrefix
    : ruleBasicUsagePrefix ruleUsageExtensionKeyword*
    ;

ruleUsage
    : ruleUsageDeclaration? ruleUsageCompletion
    ;

ruleUsageDeclaration
    : ruleFeatureDeclaration
    ;

ruleUsageCompletion
    : ruleValuePart? ruleUsageBody
    ;

ruleUsageBody
    : ruleDefinitionBody
    ;

ruleValuePart
    : ruleFeatureValue
    ;

ruleFeatureValue
    : ('=' | ':=' | 'default' ('=' | ':=')?) ruleOwnedExpression
    ;

ruleReferenceKeyword
    : 'ref'
    ;

ruleReferenceUsageKeyword
    : ruleReferenceKeyword
    ;

ruleDefaultReferenceUsage
    : ruleRefPrefix ruleUsageDeclaration ruleValuePart? ruleUsageBody
    ;

ruleReferenceUsage
    : ruleRefPrefix ruleReferenceUsageKeyword ruleUsage
    ;

ruleVariantReference
    : ruleOwnedReferenceSubsetting ruleFeatureSpecialization* ruleUsageBody
    ;

ruleNonOccurrenceUsageElement
    : ruleDefaultReferenceUsage | ruleReferenceUsage | ruleAttributeUsage | ruleEnumerationUsage | ruleBindingConnector | ruleSuccession | ruleExtendedUsage
    ;

ruleOccurrenceUsageElement
    : ruleStructureUsageElement | ruleBehaviorUsageElement
    ;

ruleStructureUsageElement
    : ruleOccurrenceUsage | ruleIndividualUsage | rulePortionUsage | ruleEventOccurrenceUsage | ruleItemUsage | rulePartUsage | ruleViewUsage | ruleRenderingUsage | rulePortUsage | ruleConnectionUsage | ruleInterfaceUsage | ruleAllocationUsage | ruleMessage | ruleFlowConnectionUsage | ruleSuccessionFlowConnectionUsage
    ;

ruleBehaviorUsageElement
    : ruleActionUsage | ruleCalculationUsage | ruleStateUsage | ruleConstraintUsage | ruleRequirementUsage | ruleConcernUsage | ruleCaseUsage | ruleAnalysisCaseUsage | ruleVerificationCaseUsage | ruleUseCaseUsage | ruleViewpointUsage | rulePerformActionUsage | ruleExhibitStateUsage | ruleIncludeUseCaseUsage | ruleAssertConstraintUsage | ruleSatisfyRequirementUsage
    ;

ruleVariantUsageElement
    : ruleVariantReference | ruleReferenceUsage | ruleAttributeUsage | ruleBindingConnector | ruleSuccession | ruleOccurrenceUsage | ruleIndividualUsage | rulePortionUsage | ruleEventOccurrenceUsage | ruleItemUsage | rulePartUsage | ruleViewUsage | ruleRenderingUsage | rulePortUsage | ruleConnectionUsage | ruleInterfaceUsage | ruleAllocationUsage | ruleMessage | ruleFlowConnectionUsage | ruleSuccessionFlowConnectionUsage | ruleBehaviorUsageElement
    ;

ruleExtendedDefinition
    : ruleBasicDefinitionPrefix? ruleDefinitionExtensionKeyword+ 'def' ruleDefinition
    ;

ruleExtendedUsage
    : ruleBasicUsagePrefix ruleUsageExtensionKeyword+ ruleUsage
    ;

ruleAttributeKeyword
    : 'attribute'
    ;

ruleAttributeDefKeyword
    : ruleAttributeKeyword 'def'
    ;

ruleAttributeUsageKeyword
    : ruleAttributeKeyword
    ;

ruleAttributeDefinition
    : ruleDefinitionPrefix ruleAttributeDefKeyword ruleDefinition
    ;

ruleAttributeUsage
    : ruleUsagePrefix ruleAttributeUsageKeyword ruleUsage
    ;

ruleEnumerationKeyword
    : 'enum'
    ;

ruleEnumerationDefKeyword
    : ruleEnumerationKeyword 'def'
    ;

ruleEnumerationUsageKeyword
    : ruleEnumerationKeyword
    ;

ruleEnumerationDefinition
    : ruleEnumerationDefKeyword ruleDefinitionDeclaration ruleEnumerationBody
    ;

ruleEnumerationBody
    : ';' | '{' (ruleAnnotatingMember | ruleEnumerationUsageMember)* '}'
    ;

ruleEnumerationUsageMember
    : ruleMemberPrefix ruleEnumeratedValue
    ;

ruleEnumeratedValue
    : ruleEnumerationUsageKeyword? ruleUsage
    ;

ruleEnumerationUsage
    : ruleUsagePrefix ruleEnumerationUsageKeyword ruleUsage
    ;

ruleOccurrenceKeyword
    : 'occurrence'
    ;

ruleOccurrenceDefKeyword
    : ruleOccurrenceKeyword 'def'
    ;

ruleOccurrenceDefinitionPrefix
    : ruleBasicDefinitionPrefix? ('individual' ruleLifeClassMembership)? ruleDefinitionExtensionKeyword*
    ;

ruleOccurrenceDefinition
    : ruleOccurrenceDefinitionPrefix ruleOccurrenceDefKeyword ruleDefinition
    ;

ruleIndividualDefinition
    : ruleBasicDefinitionPrefix? 'individual' ruleDefinitionExtensionKeyword* 'def' ruleDefinition ruleLifeClassMembership
    ;

ruleLifeClassMembership
    : ruleLifeClass
    ;

ruleLifeClass
    :
    ;

ruleOccurrenceUsageKeyword
    : ruleOccurrenceKeyword
    ;

ruleOccurrenceUsagePrefix
    : ruleBasicUsagePrefix 'individual'? rulePortionKind? ruleUsageExtensionKeyword*
    ;

ruleOccurrenceUsage
    : ruleOccurrenceUsagePrefix ruleOccurrenceUsageKeyword ruleUsage
    ;

ruleIndividualUsage
    : ruleBasicUsagePrefix 'individual' ruleUsageExtensionKeyword* ruleUsage
    ;

rulePortionUsage
    : ruleBasicUsagePrefix 'individual'? rulePortionKind ruleUsageExtensionKeyword* ruleUsage
    ;

ruleEventOccurrenceUsage
    : ruleOccurrenceUsagePrefix 'event' (ruleOwnedReferenceSubsetting ruleFeatureSpecializationPart? | ruleOccurrenceUsageKeyword ruleUsageDeclaration?) ruleUsageCompletion
    ;

ruleEmptySuccessionMember
    : ruleEmptySuccession
    ;

ruleEmptySuccession
    : 'then' ruleMultiplicitySourceEndMember ruleEmptyTargetEndMember
    ;

ruleMultiplicitySourceEndMember
    : ruleMultiplicitySourceEnd
    ;

ruleMultiplicitySourceEnd
    : ruleOwnedMultiplicity?
    ;

ruleEmptyTargetEndMember
    : ruleEmptyTargetEnd
    ;

ruleEmptyTargetEnd
    :
    ;

ruleItemKeyword
    : 'item'
    ;

ruleItemDefKeyword
    : ruleItemKeyword 'def'
    ;

ruleItemUsageKeyword
    : ruleItemKeyword
    ;

ruleItemDefinition
    : ruleOccurrenceDefinitionPrefix ruleItemDefKeyword ruleDefinition
    ;

ruleItemUsage
    : ruleOccurrenceUsagePrefix ruleItemUsageKeyword ruleUsage
    ;

rulePartKeyword
    : 'part'
    ;

rulePartDefKeyword
    : rulePartKeyword 'def'
    ;

rulePartUsageKeyword
    : rulePartKeyword
    ;

rulePartDefinition
    : ruleOccurrenceDefinitionPrefix rulePartDefKeyword ruleDefinition
    ;

rulePartUsage
    : ruleOccurrenceUsagePrefix rulePartUsageKeyword ruleUsage
    ;

rulePortKeyword
    : 'port'
    ;

rulePortDefKeyword
    : rulePortKeyword 'def'
    ;

rulePortDefinition
    : ruleDefinitionPrefix rulePortDefKeyword ruleDefinition ruleConjugatedPortDefinitionMember
    ;

ruleConjugatedPortDefinitionMember
    : ruleConjugatedPortDefinition
    ;

ruleConjugatedPortDefinition
    : rulePortConjugation
    ;

rulePortConjugation
    :
    ;

ruleConjugatedPortTyping
    : ruleConjugatedQualifiedName
    ;

ruleConjugatedQualifiedName
    : '~' ruleQualifiedName
    ;

rulePortUsageKeyword
    : rulePortKeyword
    ;

rulePortUsage
    : ruleOccurrenceUsagePrefix rulePortUsageKeyword ruleUsage
    ;

ruleConnectorEndMember
    : ruleConnectorEnd
    ;

ruleConnectorEnd
    : (ruleName ruleReferencesKeyword)? ruleOwnedReferenceSubsetting ruleOwnedMultiplicity?
    ;

ruleBindingKeyword
    : 'binding'
    ;

ruleBindingConnector
    : ruleUsagePrefix (ruleBindingKeyword ruleUsageDeclaration?)? 'bind' ruleConnectorEndMember '=' ruleConnectorEndMember ruleDefinitionBody
    ;

ruleSuccessionKeyword
    : 'succession'
    ;

ruleSuccession
    : ruleUsagePrefix (ruleSuccessionKeyword ruleUsageDeclaration?)? 'first' ruleConnectorEndMember 'then' ruleConnectorEndMember ruleDefinitionBody
    ;

ruleConnectionKeyword
    : 'connection'
    ;

ruleConnectionDefKeyword
    : ruleConnectionKeyword 'def'
    ;

ruleConnectionDefinition
    : ruleOccurrenceDefinitionPrefix ruleConnectionDefKeyword ruleDefinition
    ;

ruleConnectorKeyword
    : 'connect'
    ;

ruleConnectionUsageKeyword
    : ruleConnectionKeyword
    ;

ruleConnectionUsage
    : ruleOccurrenceUsagePrefix (ruleConnectionUsageKeyword ruleUsageDeclaration? ruleValuePart? (ruleConnectorKeyword ruleConnectorPart)? | ruleConnectorKeyword ruleConnectorPart) ruleUsageBody
    ;

ruleConnectorPart
    : ruleBinaryConnectorPart | ruleNaryConnectorPart
    ;

ruleBinaryConnectorPart
    : ruleConnectorEndMember 'to' ruleConnectorEndMember
    ;

ruleNaryConnectorPart
    : '(' ruleConnectorEndMember ',' ruleConnectorEndMember (',' ruleConnectorEndMember)* ')'
    ;

ruleEmptySourceEndMember
    : ruleEmptySourceEnd
    ;

ruleEmptySourceEnd
    :
    ;

ruleFlowConnectionKeyword
    : 'flow'
    ;

ruleFlowConnectionDefKeyword
    : ruleFlowConnectionKeyword 'def'
    ;

ruleFlowConnectionDefinition
    : ruleOccurrenceDefinitionPrefix ruleFlowConnectionDefKeyword ruleDefinition
    ;

ruleMessageKeyword
    : 'message'
    ;

ruleMessage
    : ruleOccurrenceUsagePrefix ruleMessageKeyword ruleMessageDeclaration ruleDefinitionBody
    ;

ruleMessageDeclaration
    : ruleUsageDeclaration? ruleValuePart? ('of' ruleItemFeatureMember)? ('from' ruleMessageEventMember 'to' ruleMessageEventMember)? | ruleMessageEventMember 'to' ruleMessageEventMember
    ;

ruleMessageEventMember
    : ruleMessageEvent
    ;

ruleMessageEvent
    : ruleOwnedReferenceSubsetting
    ;

ruleFlowConnectionUsage
    : ruleOccurrenceUsagePrefix ruleFlowConnectionKeyword ruleFlowConnectionDeclaration ruleDefinitionBody
    ;

ruleSuccessionFlowConnectionKeyword
    : ruleSuccessionKeyword ruleFlowConnectionKeyword
    ;

ruleSuccessionFlowConnectionUsage
    : ruleOccurrenceUsagePrefix ruleSuccessionFlowConnectionKeyword ruleFlowConnectionDeclaration ruleDefinitionBody
    ;

ruleFlowConnectionDeclaration
    : ruleUsageDeclaration? ruleValuePart? ('of' ruleItemFeatureMember)? ('from' ruleFlowEndMember 'to' ruleFlowEndMember)? | ruleFlowEndMember 'to' ruleFlowEndMember
    ;

ruleItemFeatureMember
    : ruleItemFeature
    ;

ruleItemFeature
    : rulePayloadFeature
    ;

rulePayloadFeature
    : ruleIdentification? rulePayloadFeatureSpecializationPart ruleValuePart? | ruleIdentification? ruleValuePart | ruleOwnedFeatureTyping ruleOwnedMultiplicity? | ruleOwnedMultiplicity ruleOwnedFeatureTyping
    ;

rulePayloadFeatureSpecializationPart
    : ruleFeatureSpecialization+ ruleMultiplicityPart? ruleFeatureSpecialization* | ruleMultiplicityPart ruleFeatureSpecialization+
    ;

ruleFlowEndMember
    : ruleFlowEnd
    ;

ruleFlowEnd
    : ruleFlowEndSubsetting? ruleFlowFeatureMember
    ;

ruleFlowEndSubsetting
    : ruleQualifiedName '.' | ruleFeatureChainPrefix
    ;

ruleFeatureChainPrefix
    : (ruleOwnedFeatureChaining '.')+ ruleOwnedFeatureChaining '.'
    ;

ruleFlowFeatureMember
    : ruleFlowFeature
    ;

ruleFlowFeature
    : ruleFlowRedefinition
    ;

ruleFlowRedefinition
    : ruleQualifiedName
    ;

ruleInterfaceKeyword
    : 'interface'
    ;

ruleInterfaceDefKeyword
    : ruleInterfaceKeyword 'def'
    ;

ruleInterfaceDefinition
    : ruleOccurrenceDefinitionPrefix ruleInterfaceDefKeyword ruleDefinitionDeclaration ruleInterfaceBody
    ;

ruleInterfaceBody
    : ';' | '{' ruleInterfaceBodyItem* '}'
    ;

ruleInterfaceBodyItem
    : ruleDefinitionMember | ruleVariantUsageMember | ruleInterfaceNonOccurrenceUsageMember | ruleEmptySuccessionMember? ruleInterfaceOccurrenceUsageMember | ruleAliasMember | ruleImport
    ;

ruleInterfaceNonOccurrenceUsageMember
    : ruleMemberPrefix ruleInterfaceNonOccurrenceUsageElement
    ;

ruleInterfaceNonOccurrenceUsageElement
    : ruleReferenceUsage | ruleAttributeUsage | ruleEnumerationUsage | ruleBindingConnector | ruleSuccession
    ;

ruleInterfaceOccurrenceUsageMember
    : ruleMemberPrefix ruleInterfaceOccurrenceUsageElement
    ;

ruleInterfaceOccurrenceUsageElement
    : ruleDefaultInterfaceEnd | ruleStructureUsageElement | ruleBehaviorUsageElement
    ;

ruleDefaultInterfaceEnd
    : ruleFeatureDirection? ('abstract' | 'variation')? 'end' ruleUsage
    ;

ruleInterfaceUsageKeyword
    : ruleInterfaceKeyword
    ;

ruleInterfaceUsage
    : ruleOccurrenceUsagePrefix ruleInterfaceUsageKeyword ruleInterfaceUsageDeclaration ruleInterfaceBody
    ;

ruleInterfaceUsageDeclaration
    : ruleUsageDeclaration? (ruleConnectorKeyword ruleInterfacePart)? | ruleInterfacePart
    ;

ruleInterfacePart
    : ruleBinaryInterfacePart | ruleNaryInterfacePart
    ;

ruleBinaryInterfacePart
    : ruleInterfaceEndMember 'to' ruleInterfaceEndMember
    ;

ruleNaryInterfacePart
    : '(' ruleInterfaceEndMember ',' ruleInterfaceEndMember (',' ruleInterfaceEndMember)* ')'
    ;

ruleInterfaceEndMember
    : ruleInterfaceEnd
    ;

ruleInterfaceEnd
    : (ruleName ruleReferencesKeyword)? ruleOwnedReferenceSubsetting ruleOwnedMultiplicity?
    ;

ruleAllocationKeyword
    : 'allocation'
    ;

ruleAllocationDefKeyword
    : ruleAllocationKeyword 'def'
    ;

ruleAllocationDefinition
    : ruleOccurrenceDefinitionPrefix ruleAllocationDefKeyword ruleDefinition
    ;

ruleAllocationUsageKeyword
    : ruleAllocationKeyword
    ;

ruleAllocateKeyword
    : 'allocate'
    ;

ruleAllocationUsage
    : ruleOccurrenceUsagePrefix ruleAllocationUsageDeclaration ruleUsageBody
    ;

ruleAllocationUsageDeclaration
    : ruleAllocationUsageKeyword ruleUsageDeclaration? (ruleAllocateKeyword ruleConnectorPart)? | ruleAllocateKeyword ruleConnectorPart
    ;

ruleActionKeyword
    : 'action'
    ;

ruleActionDefKeyword
    : ruleActionKeyword 'def'
    ;

ruleActionDefinition
    : ruleOccurrenceDefinitionPrefix ruleActionDefKeyword ruleDefinitionDeclaration ruleActionBody
    ;

ruleActionBody
    : ';' | '{' ruleActionBodyItem* '}'
    ;

ruleActionBodyItem
    : ruleImport | ruleAliasMember | ruleDefinitionMember | ruleVariantUsageMember | ruleNonOccurrenceUsageMember | ruleEmptySuccessionMember? ruleStructureUsageMember | ruleInitialNodeMember ruleTargetSuccessionMember* | ruleEmptySuccessionMember? (ruleBehaviorUsageMember | ruleActionNodeMember) ruleTargetSuccessionMember* | ruleGuardedSuccessionMember
    ;

ruleInitialNodeMember
    : ruleMemberPrefix 'first' ruleQualifiedName ruleRelationshipBody
    ;

ruleActionNodeMember
    : ruleMemberPrefix ruleActionNode
    ;

ruleTargetSuccessionMember
    : ruleMemberPrefix ruleActionTargetSuccession
    ;

ruleGuardedSuccessionMember
    : ruleGuardedSuccession
    ;

ruleActionUsageKeyword
    : ruleActionKeyword
    ;

ruleActionUsage
    : ruleOccurrenceUsagePrefix ruleActionUsageKeyword ruleActionUsageDeclaration ruleActionBody
    ;

rulePerformActionUsage
    : ruleOccurrenceUsagePrefix 'perform' rulePerformActionUsageDeclaration ruleActionBody
    ;

rulePerformActionUsageDeclaration
    : (ruleOwnedReferenceSubsetting ruleFeatureSpecializationPart? | ruleActionUsageKeyword ruleUsageDeclaration?) ruleValuePart?
    ;

ruleActionUsageDeclaration
    : ruleUsageDeclaration? ruleValuePart?
    ;

ruleActionNode
    : ruleSendNode | ruleAcceptNode | ruleAssignmentNode | ruleIfNode | ruleWhileLoopNode | ruleForLoopNode | ruleControlNode
    ;

ruleActionNodeUsageDeclaration
    : ruleActionUsageKeyword ruleUsageDeclaration?
    ;

ruleActionNodePrefix
    : ruleOccurrenceUsagePrefix ruleActionNodeUsageDeclaration?
    ;

ruleAcceptNode
    : ruleOccurrenceUsagePrefix ruleAcceptNodeDeclaration ruleActionBody
    ;

ruleAcceptNodeDeclaration
    : ruleActionNodeUsageDeclaration? 'accept' ruleAcceptParameterPart
    ;

ruleAcceptParameterPart
    : rulePayloadParameterMember ('via' ruleNodeParameterMember | ruleEmptyParameterMember)
    ;

rulePayloadParameterMember
    : rulePayloadParameter
    ;

rulePayloadParameter
    : rulePayloadFeature | ruleIdentification? rulePayloadFeatureSpecializationPart? ruleTriggerValuePart
    ;

ruleTriggerValuePart
    : ruleTriggerFeatureValue
    ;

ruleTriggerFeatureValue
    : ruleTriggerExpression
    ;

ruleTriggerExpression
    : ruleTimeTriggerKind ruleArgumentMember | ruleChangeTriggerKind ruleArgumentExpressionMember
    ;

ruleTimeTriggerKind
    : 'at' | 'after'
    ;

ruleChangeTriggerKind
    : 'when'
    ;

ruleArgumentExpressionMember
    : ruleArgumentExpression
    ;

ruleArgumentExpression
    : ruleArgumentExpressionValue
    ;

ruleArgumentExpressionValue
    : ruleOwnedExpressionReference
    ;

ruleSendNode
    : ruleOccurrenceUsagePrefix ruleSendNodeDeclaration ruleActionBody
    ;

ruleSendNodeDeclaration
    : ruleActionNodeUsageDeclaration? 'send' ruleNodeParameterMember ('via' ruleNodeParameterMember | ruleEmptyParameterMember) ('to' ruleNodeParameterMember | ruleEmptyParameterMember)
    ;

ruleNodeParameterMember
    : ruleNodeParameter
    ;

ruleNodeParameter
    : ruleFeatureBinding
    ;

ruleFeatureBinding
    : ruleOwnedExpression
    ;

ruleAssignmentNode
    : ruleOccurrenceUsagePrefix ruleAssignmentNodeDeclaration ruleActionBody
    ;

ruleAssignmentNodeDeclaration
    : ruleActionNodeUsageDeclaration? 'assign' ruleAssignmentTargetMember ruleFeatureChainMember ':=' ruleNodeParameterMember
    ;

ruleAssignmentTargetMember
    : ruleTargetParameter
    ;

ruleTargetParameter
    : (ruleTargetBinding '.')? ruleTargetFeatureMember
    ;

ruleTargetFeatureMember
    : ruleTargetFeature
    ;

ruleTargetFeature
    : ruleTargetAccessedFeatureMember
    ;

ruleTargetAccessedFeatureMember
    : ruleEmptyUsage
    ;

ruleTargetBinding
    : ruleTargetExpression
    ;

ruleTargetExpression
    : ruleBaseExpression (('.' ruleFeatureChainMember)? ('[' ruleSequenceExpression ']' | '->' ruleReferenceTyping (ruleExpressionBodyMember | ruleFunctionReferenceMember | ruleArgumentList) | '.' ruleExpressionBodyMember | '.?' ruleExpressionBodyMember))*
    ;

ruleExpressionParameterMember
    : ruleOwnedExpression
    ;

ruleIfNode
    : ruleActionNodePrefix 'if' ruleExpressionParameterMember ruleActionBodyParameterMember ('else' (ruleActionBodyParameterMember | ruleIfNodeParameterMember))?
    ;

ruleActionBodyParameterMember
    : ruleActionBodyParameter
    ;

ruleActionBodyParameter
    : (ruleActionUsageKeyword ruleUsageDeclaration?)? '{' ruleActionBodyItem* '}'
    ;

ruleIfNodeParameterMember
    : ruleIfNode
    ;

ruleWhileLoopNode
    : ruleActionNodePrefix ('while' ruleExpressionParameterMember | 'loop' ruleEmptyParameterMember) ruleActionBodyParameterMember ('until' ruleExpressionParameterMember ';')?
    ;

ruleForLoopNode
    : ruleActionNodePrefix 'for' ruleForVariableDeclarationMember 'in' ruleNodeParameterMember ruleActionBodyParameterMember
    ;

ruleForVariableDeclarationMember
    : ruleForVariableDeclaration
    ;

ruleForVariableDeclaration
    : ruleUsageDeclaration
    ;

ruleControlNode
    : ruleMergeNode | ruleDecisionNode | ruleJoinNode | ruleForkNode
    ;

ruleControlNodePrefix
    : ruleRefPrefix 'individual'? rulePortionKind?
    ;

ruleMergeNode
    : ruleControlNodePrefix 'merge' ruleUsageDeclaration? ruleActionNodeBody
    ;

ruleDecisionNode
    : ruleControlNodePrefix 'decide' ruleUsageDeclaration? ruleActionNodeBody
    ;

ruleJoinNode
    : ruleControlNodePrefix 'join' ruleUsageDeclaration? ruleActionNodeBody
    ;

ruleForkNode
    : ruleControlNodePrefix 'fork' ruleUsageDeclaration? ruleActionNodeBody
    ;

ruleActionNodeBody
    : ';' | '{' ruleAnnotatingMember* '}'
    ;

ruleEmptyParameterMember
    : ruleEmptyUsage
    ;

ruleEmptyUsage
    :
    ;

ruleActionTargetSuccession
    : (ruleTargetSuccession | ruleGuardedTargetSuccession | ruleDefaultTargetSuccession) ruleUsageBody
    ;

ruleTargetSuccession
    : 'then' ruleMultiplicitySourceEndMember ruleConnectorEndMember
    ;

ruleGuardedTargetSuccession
    : ruleEmptyParameterMember ruleGuardExpressionMember 'then' ruleTransitionSuccessionMember
    ;

ruleDefaultTargetSuccession
    : ruleEmptyParameterMember 'else' ruleTransitionSuccessionMember
    ;

ruleGuardedSuccession
    : (ruleSuccessionKeyword ruleUsageDeclaration)? 'first' ruleTransitionSourceMember ruleEmptyParameterMember ruleGuardExpressionMember 'then' ruleTransitionSuccessionMember ruleUsageBody
    ;

ruleStateKeyword
    : 'state'
    ;

ruleStateDefKeyword
    : ruleStateKeyword 'def'
    ;

ruleStateDefinition
    : ruleOccurrenceDefinitionPrefix ruleStateDefKeyword ruleDefinitionDeclaration ruleStateDefBody
    ;

ruleStateDefBody
    : ';' | 'parallel'? '{' ruleStateBodyPart '}'
    ;

ruleStateBodyPart
    : ruleStateBodyItem*
    ;

ruleStateBodyItem
    : ruleImport | ruleAliasMember | ruleDefinitionMember | ruleVariantUsageMember | ruleNonOccurrenceUsageMember | ruleEmptySuccessionMember? ruleStructureUsageMember | ruleEmptySuccessionMember? ruleBehaviorUsageMember ruleTargetTransitionUsageMember* | ruleTransitionUsageMember | ruleEntryActionMember ruleEntryTransitionMember* | ruleDoActionMember | ruleExitActionMember
    ;

ruleEntryActionMember
    : ruleMemberPrefix ruleEntryActionKind ruleStateActionUsage
    ;

ruleEntryActionKind
    : 'entry'
    ;

ruleDoActionMember
    : ruleMemberPrefix ruleDoActionKind ruleStateActionUsage
    ;

ruleDoActionKind
    : 'do'
    ;

ruleExitActionMember
    : ruleMemberPrefix ruleExitActionKind ruleStateActionUsage
    ;

ruleExitActionKind
    : 'exit'
    ;

ruleEntryTransitionMember
    : ruleMemberPrefix (ruleGuardedTargetSuccession | 'then' ruleTransitionSuccession) ';'
    ;

ruleStateActionUsage
    : ruleEmptyActionUsage ';' | rulePerformedActionUsage ruleActionBody
    ;

ruleEmptyActionUsage
    :
    ;

rulePerformedActionUsage
    : rulePerformActionUsageDeclaration | ruleAcceptNodeDeclaration | ruleSendNodeDeclaration | ruleAssignmentNodeDeclaration
    ;

ruleTransitionUsageMember
    : ruleMemberPrefix ruleTransitionUsage
    ;

ruleTargetTransitionUsageMember
    : ruleMemberPrefix ruleTargetTransitionUsage
    ;

ruleStateUsageKeyword
    : ruleStateKeyword
    ;

ruleStateUsage
    : ruleOccurrenceUsagePrefix ruleStateUsageKeyword ruleActionUsageDeclaration ruleStateUsageBody
    ;

ruleStateUsageBody
    : ';' | 'parallel'? '{' ruleStateBodyPart '}'
    ;

ruleExhibitStateUsage
    : ruleOccurrenceUsagePrefix 'exhibit' (ruleOwnedReferenceSubsetting ruleFeatureSpecializationPart? | ruleStateUsageKeyword ruleUsageDeclaration?) ruleValuePart? ruleStateUsageBody
    ;

ruleTransitionUsageKeyword
    : 'transition'
    ;

ruleTransitionUsage
    : ruleTransitionUsageKeyword (ruleUsageDeclaration? 'first')? ruleTransitionSourceMember ruleEmptyParameterMember (ruleEmptyParameterMember ruleTriggerActionMember)? ruleGuardExpressionMember? ruleEffectBehaviorMember? 'then' ruleTransitionSuccessionMember ruleActionBody
    ;

ruleTargetTransitionUsage
    : ruleEmptyParameterMember (ruleTransitionUsageKeyword (ruleEmptyParameterMember ruleTriggerActionMember)? ruleGuardExpressionMember? ruleEffectBehaviorMember? | ruleEmptyParameterMember ruleTriggerActionMember ruleGuardExpressionMember? ruleEffectBehaviorMember? | ruleGuardExpressionMember ruleEffectBehaviorMember?)? 'then' ruleTransitionSuccessionMember ruleActionBody
    ;

ruleTransitionSourceMember
    : ruleQualifiedName | ruleOwnedFeatureChain
    ;

ruleTriggerActionMember
    : ruleTriggerFeatureKind ruleTriggerAction
    ;

ruleTriggerAction
    : ruleAcceptParameterPart
    ;

ruleGuardExpressionMember
    : ruleGuardFeatureKind ruleOwnedExpression
    ;

ruleEffectBehaviorMember
    : ruleEffectFeatureKind ruleEffectBehaviorUsage
    ;

ruleEffectBehaviorUsage
    : ruleEmptyActionUsage | rulePerformedActionUsage ('{' ruleActionBodyItem* '}')?
    ;

ruleTransitionSuccessionMember
    : ruleTransitionSuccession
    ;

ruleTransitionSuccession
    : ruleEmptySourceEndMember ruleConnectorEndMember
    ;

ruleCalculationKeyword
    : 'calc'
    ;

ruleCalculationDefKeyword
    : ruleCalculationKeyword 'def'
    ;

ruleCalculationDefinition
    : ruleOccurrenceDefinitionPrefix ruleCalculationDefKeyword ruleDefinitionDeclaration ruleCalculationBody
    ;

ruleCalculationBody
    : ';' | '{' ruleCalculationBodyPart '}'
    ;

ruleCalculationBodyPart
    : ruleCalculationBodyItem* ruleResultExpressionMember?
    ;

ruleCalculationBodyItem
    : ruleActionBodyItem | ruleReturnParameterMember
    ;

ruleReturnParameterMember
    : ruleMemberPrefix 'return' ruleUsageElement
    ;

ruleResultExpressionMember
    : ruleMemberPrefix ruleOwnedExpression
    ;

ruleCalculationUsageKeyword
    : ruleCalculationKeyword
    ;

ruleCalculationUsage
    : ruleOccurrenceUsagePrefix ruleCalculationUsageKeyword ruleCalculationUsageDeclaration ruleCalculationBody
    ;

ruleCalculationUsageDeclaration
    : ruleUsageDeclaration? ruleValuePart?
    ;

ruleConstraintKeyword
    : 'constraint'
    ;

ruleConstraintDefKeyword
    : ruleConstraintKeyword 'def'
    ;

ruleConstraintDefinition
    : ruleOccurrenceDefinitionPrefix ruleConstraintDefKeyword ruleDefinitionDeclaration ruleCalculationBody
    ;

ruleConstraintUsageKeyword
    : ruleConstraintKeyword
    ;

ruleConstraintUsage
    : ruleOccurrenceUsagePrefix ruleConstraintUsageKeyword ruleCalculationUsageDeclaration ruleCalculationBody
    ;

ruleAssertConstraintUsage
    : ruleOccurrenceUsagePrefix 'assert' 'not'? (ruleOwnedReferenceSubsetting ruleFeatureSpecializationPart? | ruleConstraintUsageKeyword ruleUsageDeclaration?) ruleCalculationBody
    ;

ruleRequirementKeyword
    : 'requirement'
    ;

ruleRequirementDefKeyword
    : ruleRequirementKeyword 'def'
    ;

ruleRequirementDefinition
    : ruleOccurrenceDefinitionPrefix ruleRequirementDefKeyword ruleDefinitionDeclaration ruleRequirementBody
    ;

ruleRequirementBody
    : ';' | '{' ruleRequirementBodyItem* '}'
    ;

ruleRequirementBodyItem
    : ruleDefinitionBodyItem | ruleSubjectMember | ruleRequirementConstraintMember | ruleFramedConcernMember | ruleRequirementVerificationMember | ruleActorMember | ruleStakeholderMember
    ;

ruleSubjectMember
    : ruleMemberPrefix ruleSubjectUsage
    ;

ruleSubjectUsage
    : 'subject' ruleUsageExtensionKeyword* ruleUsage
    ;

ruleRequirementConstraintMember
    : ruleMemberPrefix ruleRequirementConstraintKind ruleRequirementConstraintUsage
    ;

ruleRequirementConstraintUsage
    : ruleOwnedReferenceSubsetting ruleFeatureSpecialization* ruleCalculationBody | (ruleUsageExtensionKeyword* ruleConstraintUsageKeyword | ruleUsageExtensionKeyword+) ruleCalculationUsageDeclaration ruleCalculationBody
    ;

ruleFramedConcernMember
    : ruleMemberPrefix ruleFramedConcernKind ruleFramedConcernUsage
    ;

ruleFramedConcernUsage
    : ruleOwnedReferenceSubsetting ruleFeatureSpecialization* ruleRequirementBody | (ruleUsageExtensionKeyword* ruleConcernUsageKeyword | ruleUsageExtensionKeyword+) ruleCalculationUsageDeclaration ruleCalculationBody
    ;

ruleActorMember
    : ruleMemberPrefix ruleActorUsage
    ;

ruleActorUsage
    : 'actor' ruleUsageExtensionKeyword* ruleUsage
    ;

ruleStakeholderMember
    : ruleMemberPrefix ruleStakeholderUsage
    ;

ruleStakeholderUsage
    : 'stakeholder' ruleUsageExtensionKeyword* ruleUsage
    ;

ruleRequirementUsageKeyword
    : ruleRequirementKeyword
    ;

ruleRequirementUsage
    : ruleOccurrenceUsagePrefix ruleRequirementUsageKeyword ruleCalculationUsageDeclaration ruleRequirementBody
    ;

ruleSatisfyRequirementUsage
    : ruleOccurrenceUsagePrefix 'assert'? 'not'? 'satisfy' (ruleOwnedReferenceSubsetting ruleFeatureSpecializationPart? | ruleRequirementUsageKeyword ruleUsageDeclaration?) ruleValuePart? ('by' ruleSatisfactionSubjectMember)? ruleRequirementBody
    ;

ruleSatisfactionSubjectMember
    : ruleSatisfactionParameter
    ;

ruleSatisfactionParameter
    : ruleSatisfactionFeatureValue
    ;

ruleSatisfactionFeatureValue
    : ruleSatisfactionReferenceExpression
    ;

ruleSatisfactionReferenceExpression
    : ruleFeatureChainMember
    ;

ruleConcernKeyword
    : 'concern'
    ;

ruleConcernDefKeyword
    : ruleConcernKeyword 'def'
    ;

ruleConcernDefinition
    : ruleOccurrenceDefinitionPrefix ruleConcernDefKeyword ruleDefinitionDeclaration ruleRequirementBody
    ;

ruleConcernUsageKeyword
    : ruleConcernKeyword
    ;

ruleConcernUsage
    : ruleOccurrenceUsagePrefix ruleConcernUsageKeyword ruleCalculationUsageDeclaration ruleRequirementBody
    ;

ruleCaseKeyword
    : 'case'
    ;

ruleCaseDefKeyword
    : ruleCaseKeyword 'def'
    ;

ruleCaseDefinition
    : ruleOccurrenceDefinitionPrefix ruleCaseDefKeyword ruleDefinitionDeclaration ruleCaseBody
    ;

ruleCaseBody
    : ';' | '{' ruleCaseBodyItem* ruleResultExpressionMember? '}'
    ;

ruleCaseBodyItem
    : ruleCalculationBodyItem | ruleSubjectMember | ruleActorMember | ruleObjectiveMember
    ;

ruleObjectiveMember
    : ruleMemberPrefix 'objective' ruleObjectiveRequirementUsage
    ;

ruleObjectiveRequirementUsage
    : ruleUsageExtensionKeyword* ruleCalculationUsageDeclaration ruleRequirementBody
    ;

ruleCaseUsageKeyword
    : ruleCaseKeyword
    ;

ruleCaseUsage
    : ruleOccurrenceUsagePrefix ruleCaseUsageKeyword ruleCalculationUsageDeclaration ruleCaseBody
    ;

ruleAnalysisCaseKeyword
    : 'analysis'
    ;

ruleAnalysisCaseDefKeyword
    : ruleAnalysisCaseKeyword 'def'
    ;

ruleAnalysisCaseUsageKeyword
    : ruleAnalysisCaseKeyword
    ;

ruleAnalysisCaseDefinition
    : ruleOccurrenceDefinitionPrefix ruleAnalysisCaseDefKeyword ruleDefinitionDeclaration ruleCaseBody
    ;

ruleAnalysisCaseUsage
    : ruleOccurrenceUsagePrefix ruleAnalysisCaseUsageKeyword ruleCalculationUsageDeclaration ruleCaseBody
    ;

ruleVerificationCaseKeyword
    : 'verification'
    ;

ruleVerificationCaseDefKeyword
    : ruleVerificationCaseKeyword 'def'
    ;

ruleVerificationCaseUsageKeyword
    : ruleVerificationCaseKeyword
    ;

ruleVerificationCaseDefinition
    : ruleOccurrenceDefinitionPrefix ruleVerificationCaseDefKeyword ruleDefinitionDeclaration ruleCaseBody
    ;

ruleVerificationCaseUsage
    : ruleOccurrenceUsagePrefix ruleVerificationCaseUsageKeyword ruleCalculationUsageDeclaration ruleCaseBody
    ;

ruleRequirementVerificationMember
    : ruleMemberPrefix ruleRequirementVerificationKind ruleRequirementVerificationUsage
    ;

ruleRequirementVerificationUsage
    : ruleOwnedReferenceSubsetting ruleFeatureSpecialization* ruleRequirementBody | (ruleUsageExtensionKeyword* ruleRequirementUsageKeyword | ruleUsageExtensionKeyword+) ruleCalculationUsageDeclaration ruleRequirementBody
    ;

ruleUseCaseKeyword
    : 'use' 'case'
    ;

ruleUseCaseDefKeyword
    : ruleUseCaseKeyword 'def'
    ;

ruleUseCaseUsageKeyword
    : ruleUseCaseKeyword
    ;

ruleUseCaseDefinition
    : ruleOccurrenceDefinitionPrefix ruleUseCaseDefKeyword ruleDefinitionDeclaration ruleCaseBody
    ;

ruleUseCaseUsage
    : ruleOccurrenceUsagePrefix ruleUseCaseUsageKeyword ruleCalculationUsageDeclaration ruleCaseBody
    ;

ruleIncludeUseCaseUsage
    : ruleOccurrenceUsagePrefix 'include' (ruleOwnedReferenceSubsetting ruleFeatureSpecializationPart? | ruleUseCaseUsageKeyword ruleUsageDeclaration?) ruleValuePart? ruleCaseBody
    ;

ruleViewKeyword
    : 'view'
    ;

ruleViewDefKeyword
    : ruleViewKeyword 'def'
    ;

ruleViewDefinition
    : ruleOccurrenceDefinitionPrefix ruleViewDefKeyword ruleDefinitionDeclaration ruleViewDefinitionBody
    ;

ruleViewDefinitionBody
    : ';' | '{' ruleViewDefinitionBodyItem* '}'
    ;

ruleViewDefinitionBodyItem
    : ruleDefinitionBodyItem | ruleElementFilterMember | ruleViewRenderingMember
    ;

ruleViewRenderingMember
    : ruleMemberPrefix 'render' ruleViewRenderingUsage
    ;

ruleViewRenderingUsage
    : ruleOwnedReferenceSubsetting ruleFeatureSpecialization* ruleUsageBody | (ruleUsageExtensionKeyword* 'rendering' | ruleUsageExtensionKeyword+) ruleUsage
    ;

ruleViewUsageKeyword
    : ruleViewKeyword
    ;

ruleViewUsage
    : ruleOccurrenceUsagePrefix ruleViewUsageKeyword ruleUsageDeclaration? ruleValuePart? ruleViewBody
    ;

ruleViewBody
    : ';' | '{' ruleViewBodyItem* '}'
    ;

ruleViewBodyItem
    : ruleDefinitionBodyItem | ruleElementFilterMember | ruleExpose | ruleViewRenderingMember
    ;

ruleExpose
    : (ruleMembershipExpose | ruleNamespaceExpose) ruleRelationshipBody
    ;

ruleMembershipExpose
    : ruleVisibilityIndicator? 'expose' ruleImportedMembership
    ;

ruleNamespaceExpose
    : ruleVisibilityIndicator? 'expose' (ruleImportedNamespace | ruleFilterPackage)
    ;

ruleViewpointKeyword
    : 'viewpoint'
    ;

ruleViewpointDefKeyword
    : ruleViewpointKeyword 'def'
    ;

ruleViewpointUsageKeyword
    : ruleViewpointKeyword
    ;

ruleViewpointDefinition
    : ruleOccurrenceDefinitionPrefix ruleViewpointDefKeyword ruleDefinitionDeclaration ruleRequirementBody
    ;

ruleViewpointUsage
    : ruleOccurrenceUsagePrefix ruleViewpointUsageKeyword ruleCalculationUsageDeclaration ruleRequirementBody
    ;

ruleRenderingKeyword
    : 'rendering'
    ;

ruleRenderingDefKeyword
    : ruleRenderingKeyword 'def'
    ;

ruleRenderingDefinition
    : ruleOccurrenceDefinitionPrefix ruleRenderingDefKeyword ruleDefinition
    ;

ruleRenderingUsageKeyword
    : ruleRenderingKeyword
    ;

ruleRenderingUsage
    : ruleOccurrenceUsagePrefix ruleRenderingUsageKeyword ruleUsage
    ;

ruleExpressionBody
    : ruleCalculationBody
    ;

ruleOwnedExpressionMember
    : ruleOwnedExpression
    ;

ruleOwnedExpression
    : ruleConditionalExpression
    ;

ruleOwnedExpressionReference
    : ruleOwnedExpressionMember
    ;

ruleConditionalExpression
    : ruleNullCoalescingExpression | ruleConditionalOperator ruleNullCoalescingExpression '?' ruleOwnedExpressionReference 'else' ruleOwnedExpressionReference
    ;

ruleConditionalOperator
    : 'if'
    ;

ruleNullCoalescingExpression
    : ruleImpliesExpression (ruleNullCoalescingOperator ruleImpliesExpressionReference)*
    ;

ruleNullCoalescingOperator
    : '??'
    ;

ruleImpliesExpressionReference
    : ruleImpliesExpressionMember
    ;

ruleImpliesExpressionMember
    : ruleImpliesExpression
    ;

ruleImpliesExpression
    : ruleOrExpression (ruleImpliesOperator ruleOrExpressionReference)*
    ;

ruleImpliesOperator
    : 'implies'
    ;

ruleOrExpressionReference
    : ruleOrExpressionMember
    ;

ruleOrExpressionMember
    : ruleOrExpression
    ;

ruleOrExpression
    : ruleXorExpression (ruleOrOperator ruleXorExpression | ruleConditionalOrOperator ruleXorExpressionReference)*
    ;

ruleOrOperator
    : '|'
    ;

ruleConditionalOrOperator
    : 'or'
    ;

ruleXorExpressionReference
    : ruleXorExpressionMember
    ;

ruleXorExpressionMember
    : ruleXorExpression
    ;

ruleXorExpression
    : ruleAndExpression (ruleXorOperator ruleAndExpression)*
    ;

ruleXorOperator
    : 'xor'
    ;

ruleAndExpression
    : ruleEqualityExpression (ruleAndOperator ruleEqualityExpression | ruleConditionalAndOperator ruleEqualityExpressionReference)*
    ;

ruleAndOperator
    : '&'
    ;

ruleConditionalAndOperator
    : 'and'
    ;

ruleEqualityExpressionReference
    : ruleEqualityExpressionMember
    ;

ruleEqualityExpressionMember
    : ruleEqualityExpression
    ;

ruleEqualityExpression
    : ruleClassificationExpression (ruleEqualityOperator ruleClassificationExpression)*
    ;

ruleEqualityOperator
    : '==' | '!=' | '===' | '!=='
    ;

ruleClassificationExpression
    : ruleRelationalExpression (ruleClassificationTestOperator ruleTypeReferenceMember | ruleCastOperator ruleTypeResultMember)? | ruleSelfReferenceExpression ruleClassificationTestOperator ruleTypeReferenceMember | ruleMetadataReference ruleMetaClassificationTestOperator ruleTypeReferenceMember | ruleSelfReferenceExpression ruleCastOperator ruleTypeResultMember | ruleMetadataReference ruleMetaCastOperator ruleTypeResultMember
    ;

ruleClassificationTestOperator
    : '@' | 'hastype' | 'istype'
    ;

ruleMetaClassificationTestOperator
    : '@@'
    ;

ruleCastOperator
    : 'as'
    ;

ruleMetaCastOperator
    : 'meta'
    ;

ruleMetadataReference
    : ruleQualifiedName
    ;

ruleTypeReferenceMember
    : ruleTypeReference
    ;

ruleTypeResultMember
    : ruleTypeReference
    ;

ruleTypeReference
    : ruleReferenceTyping
    ;

ruleReferenceTyping
    : ruleQualifiedName
    ;

ruleSelfReferenceExpression
    : ruleSelfReferenceMember
    ;

ruleSelfReferenceMember
    : ruleEmptyFeature
    ;

ruleEmptyFeature
    :
    ;

ruleRelationalExpression
    : ruleRangeExpression (ruleRelationalOperator ruleRangeExpression)*
    ;

ruleRelationalOperator
    : '<' | '>' | '<=' | '>='
    ;

ruleRangeExpression
    : ruleAdditiveExpression ('..' ruleAdditiveExpression)?
    ;

ruleAdditiveExpression
    : ruleMultiplicativeExpression (ruleAdditiveOperator ruleMultiplicativeExpression)*
    ;

ruleAdditiveOperator
    : '+' | '-'
    ;

ruleMultiplicativeExpression
    : ruleExponentiationExpression (ruleMultiplicativeOperator ruleExponentiationExpression)*
    ;

ruleMultiplicativeOperator
    : '*' | '/' | '%'
    ;

ruleExponentiationExpression
    : ruleUnaryExpression (ruleExponentiationOperator ruleUnaryExpression)*
    ;

ruleExponentiationOperator
    : '**' | '^'
    ;

ruleUnaryExpression
    : ruleUnaryOperator ruleExtentExpression | ruleExtentExpression
    ;

ruleUnaryOperator
    : '~' | 'not' | '+' | '-'
    ;

ruleExtentExpression
    : 'all' ruleTypeResultMember | rulePrimaryExpression
    ;

rulePrimaryExpression
    : ruleBaseExpression ('.' ruleFeatureChainMember)? (('#' '(' ruleSequenceExpression ')' | '[' ruleSequenceExpression ']' | '->' ruleReferenceTyping (ruleBodyExpression | ruleFunctionReferenceExpression | ruleArgumentList) | '.' ruleBodyExpression | '.?' ruleBodyExpression) ('.' ruleFeatureChainMember)?)*
    ;

ruleFunctionReferenceExpression
    : ruleFunctionReferenceMember
    ;

ruleFunctionReferenceMember
    : ruleFunctionReference
    ;

ruleFunctionReference
    : ruleReferenceTyping
    ;

ruleFeatureChainMember
    : ruleQualifiedName | ruleOwnedFeatureChain
    ;

ruleBaseExpression
    : ruleNullExpression | ruleLiteralExpression | ruleFeatureReferenceExpression | ruleMetadataAccessExpression | ruleInvocationExpression | ruleBodyExpression | '(' ruleSequenceExpression ')'
    ;

ruleBodyExpression
    : ruleExpressionBodyMember
    ;

ruleExpressionBodyMember
    : ruleExpressionBody
    ;

ruleBodyParameter
    : ruleName
    ;

ruleSequenceExpression
    : ruleOwnedExpression (',' | ',' ruleSequenceExpression)?
    ;

ruleFeatureReferenceExpression
    : ruleFeatureReferenceMember
    ;

ruleFeatureReferenceMember
    : ruleQualifiedName
    ;

ruleMetadataAccessExpression
    : ruleQualifiedName '.' 'metadata'
    ;

ruleInvocationExpression
    : ruleOwnedFeatureTyping ruleArgumentList
    ;

ruleOwnedFeatureTyping
    : ruleQualifiedName | ruleOwnedFeatureChain
    ;

ruleOwnedFeatureChain
    : ruleFeatureChain
    ;

ruleFeatureChain
    : ruleOwnedFeatureChaining ('.' ruleOwnedFeatureChaining)+
    ;

ruleOwnedFeatureChaining
    : ruleQualifiedName
    ;

ruleArgumentList
    : '(' (rulePositionalArgumentList | ruleNamedArgumentList)? ')'
    ;

rulePositionalArgumentList
    : ruleArgumentMember (',' ruleArgumentMember)*
    ;

ruleArgumentMember
    : ruleArgument
    ;

ruleArgument
    : ruleArgumentValue
    ;

ruleNamedArgumentList
    : ruleNamedArgumentMember (',' ruleNamedArgumentMember)*
    ;

ruleNamedArgumentMember
    : ruleNamedArgument
    ;

ruleNamedArgument
    : ruleParameterRedefinition '=' ruleArgumentValue
    ;

ruleParameterRedefinition
    : ruleQualifiedName
    ;

ruleArgumentValue
    : ruleOwnedExpression
    ;

ruleNullExpression
    : 'null' | '(' ')'
    ;

ruleLiteralExpression
    : ruleLiteralBoolean | ruleLiteralString | ruleLiteralInteger | ruleLiteralReal | ruleLiteralInfinity
    ;

ruleLiteralBoolean
    : ruleBooleanValue
    ;

ruleBooleanValue
    : 'true' | 'false'
    ;

ruleLiteralString
    : RULE_STRING_VALUE
    ;

ruleLiteralInteger
    : RULE_DECIMAL_VALUE
    ;

ruleLiteralReal
    : ruleRealValue
    ;

ruleRealValue
    : RULE_DECIMAL_VALUE? '.' (RULE_DECIMAL_VALUE | RULE_EXP_VALUE) | RULE_EXP_VALUE
    ;

ruleLiteralInfinity
    : '*'
    ;

ruleName
    : (RULE_ID | RULE_UNRESTRICTED_NAME)
    ;

ruleQualification
    : (ruleName '::')+
    ;

ruleQualifiedName
    : ruleQualification? ruleName
    ;

ruleFilterPackageMemberVisibility
    : '['
    ;

ruleVisibilityIndicator
    : ('public' | 'private' | 'protected')
    ;

ruleFeatureDirection
    : ('in' | 'out' | 'inout')
    ;

rulePortionKind
    : ('snapshot' | 'timeslice')
    ;

ruleTriggerFeatureKind
    : 'accept'
    ;

ruleGuardFeatureKind
    : 'if'
    ;

ruleEffectFeatureKind
    : 'do'
    ;

ruleRequirementConstraintKind
    : 'assume' | 'require'
    ;

ruleFramedConcernKind
    : 'frame'
    ;

ruleRequirementVerificationKind
    : 'verify'
    ;

RULE_DECIMAL_VALUE
    : '0'..'9'+
    ;

RULE_EXP_VALUE
    : RULE_DECIMAL_VALUE ('e' | 'E') ('+' | '-')? RULE_DECIMAL_VALUE
    ;

RULE_ID
    : ('a'..'z' | 'A'..'Z' | '_') ('a'..'z' | 'A'..'Z' | '_' | '0'..'9')*
    ;

RULE_UNRESTRICTED_NAME
    : '\'' ('\\' ('b' | 't' | 'n' | 'f' | 'r' | '"' | '\'' | '\\') | ~('\\' | '\''))* '\''
    ;

RULE_STRING_VALUE
    : '"' ('\\' ('b' | 't' | 'n' | 'f' | 'r' | '"' | '\'' | '\\') | ~('\\' | '"'))* '"'
    ;

RULE_REGULAR_COMMENT
    : '/*' .*? '*/'
    ;

RULE_ML_NOTE
    : '//*' .*? '*/' -> skip
    ;

RULE_SL_NOTE
    : '//' ~('\n' | '\r')* ('\r'? '\n')? -> skip
    ;

RULE_WS
    : (' ' | '\t' | '\r' | '\n')+ -> skip
    ;
